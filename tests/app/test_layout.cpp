// SPDX-License-Identifier: GPL-3.0-or-later
// Every key, list and button drawn whole: the main window and "Drum Key
// Setting" on the offscreen platform, and every caption of every window
// whole. CTest runs these at the scale factors 1, 1.5 and 2
// (QT_SCALE_FACTOR), in English and in each shipped language (VEMO_TEST_LANG).
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <cmath>
#include <functional>
#include <map>

#include "app/toolkit/toolkit.h"
#include "app/windows/frmkey.h"
#include "app/windows/melodyview.h"
#include "support/mainwindowfixture.h"

namespace {

using toolkit::px;

std::string nameOf(const QWidget* w) {
    const QString name = w->objectName();
    return (name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name).toStdString();
}

// The controls of a window that show only in part: each one that reaches into
// its parent must lie inside it (a frame parked beyond the edge is out of sight).
std::vector<std::string> cutControls(QWidget* window) {
    std::vector<std::string> cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        if (w->isWindow() || !w->isVisibleTo(window) || !parent) continue;
        // The parts of compound controls are the control's own business.
        if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractScrollArea*>(parent)) continue;
        const QRect inside = parent->rect();
        if (inside.intersects(w->geometry()) && !inside.contains(w->geometry())) cut.push_back(nameOf(w));
    }
    return cut;
}

// A drawn button's caption, wrapped at blanks, within its room in the font
// it is drawn in, and that font still readable.
bool captionShowsWhole(const toolkit::GraphicButton* b) {
    QString shown = b->text();
    shown.remove(QLatin1Char('\r'));
    const QFont font = b->captionFont();
    const QRect room = b->captionRect();
    const QRect needed = QFontMetrics(font).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, shown);
    return font.pointSizeF() >= toolkit::GraphicButton::kSmallestCaption && needed.width() <= room.width() &&
           needed.height() <= room.height();
}

// The controls whose caption does not show whole: a button's text must stand
// clear of its border, a check box's or option's text beside its mark, a
// label's text on its lines, a frame's title along its top.
std::vector<std::string> clippedCaptions(QWidget* window) {
    std::vector<std::string> clipped;
    auto report = [&](const QWidget* w, const QString& text) {
        clipped.push_back(nameOf(w) + " \"" + text.toStdString() + "\"");
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || w->width() == 0) continue;
        if (auto* g = dynamic_cast<toolkit::GraphicButton*>(w); g && !g->text().isEmpty()) {
            if (!captionShowsWhole(g)) report(g, g->text());
        } else if (auto* b = qobject_cast<QPushButton*>(w); b && !b->text().isEmpty()) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
            if (text.width() + 2 > contents.width() || text.height() > contents.height()) report(b, b->text());
        } else if (auto* c = qobject_cast<QAbstractButton*>(w);
                   c && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) && !c->text().isEmpty()) {
            if (c->sizeHint().width() > c->width() || c->fontMetrics().height() > c->height()) report(c, c->text());
        } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && l->pixmap().isNull()) {
            const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            const QString shown = l->textFormat() == Qt::RichText ? QString() : l->text();
            if (shown.isEmpty()) continue;
            if (l->wordWrap()) {
                if (l->heightForWidth(l->width()) > l->height()) report(l, shown);
            } else {
                const QSize text = l->fontMetrics().size(Qt::TextShowMnemonic, shown);
                if (text.width() > room.width() || text.height() > room.height() + 1) report(l, shown);
            }
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
            if (g->fontMetrics().size(Qt::TextShowMnemonic, g->title()).width() + 8 > g->width()) report(g, g->title());
        }
    }
    return clipped;
}

// The letter after a single "&": Alt and that letter (or the letter alone in
// a menu) chooses the control.
QChar accelerator(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

// The captions that share their accelerator with another of the same window or menu.
std::vector<std::string> sharedAccelerators(const QStringList& captions) {
    std::map<QChar, QStringList> byLetter;
    for (const QString& c : captions) {
        if (const QChar a = accelerator(c); !a.isNull()) byLetter[a] << c;
    }
    std::vector<std::string> shared;
    for (const auto& [letter, texts] : byLetter) {
        if (texts.size() > 1) shared.push_back(texts.join(QStringLiteral(" / ")).toStdString());
    }
    return shared;
}

QStringList captionsOf(QWidget* window) {
    QStringList captions;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) captions << b->text();
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) captions << l->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) captions << g->title();
    }
    return captions;
}

class Layout : public MainWindowFixture {
protected:
    void SetUp() override { start(); }
};

TEST_F(Layout, EveryControlOfTheMainWindowLiesWithinItsFrame) {
    EXPECT_EQ(cutControls(window.get()), std::vector<std::string>{});
}

// Any of the drum sounds can go on any pad: each one's name, in the language
// the desktop speaks, fits a pad's first line.
TEST_F(Layout, EveryDrumSoundsNameFitsAPad) {
    auto* pad = dynamic_cast<toolkit::GraphicButton*>(window->cmdDrum[0]);
    ASSERT_NE(pad, nullptr);
    for (const QString& name : window->drumSoundNames()) {
        const QString shown = QCoreApplication::translate("DrumSounds", name.toUtf8().constData());
        pad->setText(shown + QStringLiteral("\n\r(INSERT)"));
        EXPECT_TRUE(captionShowsWhole(pad)) << shown.toStdString() << " at " << pad->captionFont().pointSizeF();
    }
}

// Each window as it opens, in the language the desktop speaks.
struct Opening {
    const char* name;
    std::function<void(frmpiano&)> open;
};

void PrintTo(const Opening& o, std::ostream* os) { *os << o.name; }

class EachWindow : public Layout, public ::testing::WithParamInterface<Opening> {
protected:
    void SetUp() override {
        Layout::SetUp();
        powerOn();  // the instrument chooser opens only then
    }
};

TEST_P(EachWindow, ShowsEveryCaptionWhole) {
    QWidget* shown = window.get();
    if (GetParam().open) {
        GetParam().open(*window);
        shown = toolkit::ChildWindow::openOver(window.get());
        if (!shown) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (qobject_cast<MelodyView*>(top) && top->isVisible()) shown = top;
            }
        }
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    }
    EXPECT_EQ(clippedCaptions(shown), std::vector<std::string>{});
    EXPECT_EQ(cutControls(shown), std::vector<std::string>{});
    EXPECT_EQ(sharedAccelerators(captionsOf(shown)), std::vector<std::string>{});
    if (shown != window.get()) shown->close();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EachWindow,
    ::testing::Values(Opening{"Main", nullptr},
                      Opening{"DrumKeys", [](frmpiano& w) { w.mnuPopup_Click(0); }},
                      Opening{"Info", [](frmpiano& w) { w.mnuPopup_Click(1); }},
                      Opening{"About", [](frmpiano& w) { w.mnuPopup_Click(3); }},
                      Opening{"Chooser", [](frmpiano& w) { w.Command2_Click(); }},
                      Opening{"SoundSettings", [](frmpiano& w) { w.mnuSound->trigger(); }},
                      Opening{"MelodyView", [](frmpiano& w) { w.mnuMelodyView->trigger(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The outline of the first and the last white key is in the window's picture.
TEST_F(Layout, TheKeyboardShowsWholeFromTheFirstKeyToTheLast) {
    const QImage img = window->grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    for (int index : {0, 21}) {
        SCOPED_TRACE(index);
        const QRect key = window->Command1[index]->geometry();
        EXPECT_TRUE(window->rect().contains(key));
        // A row through the white part of the key, below the black keys.
        const int y = static_cast<int>((key.top() + px(1305) + 4) * dpr);
        const int left = static_cast<int>(std::floor(key.left() * dpr));
        const int right = static_cast<int>(std::ceil((key.right() + 1) * dpr)) - 1;
        ASSERT_LT(right, img.width()) << "the key reaches beyond the window's right edge";
        ASSERT_GE(left, 0);
        // Dark outline at both ends, white in between.
        auto darkNear = [&](int x0, int x1) {
            for (int x = x0; x <= x1; ++x) {
                if (x >= 0 && x < img.width() && img.pixelColor(x, y).lightness() < 100) return true;
            }
            return false;
        };
        EXPECT_TRUE(darkNear(left, left + static_cast<int>(std::ceil(dpr)))) << "left outline";
        EXPECT_TRUE(darkNear(right - static_cast<int>(std::ceil(dpr)), right)) << "right outline";
        const int inside = static_cast<int>(std::ceil(3 * dpr));
        EXPECT_GT(img.pixelColor(left + inside, y).lightness(), 200);
        EXPECT_GT(img.pixelColor(right - inside, y).lightness(), 200);
    }
}

// ---- "Drum Key Setting" ----

class DrumKeyLayout : public Layout {
protected:
    void SetUp() override {
        Layout::SetUp();
        window->mnuPopup_Click(0);
        keys = qobject_cast<frmkey*>(toolkit::ChildWindow::openOver(window.get()));
        ASSERT_NE(keys, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(keys));
    }
    void TearDown() override {
        if (keys) keys->close();
        Layout::TearDown();
    }

    frmkey* keys = nullptr;
};

TEST_F(DrumKeyLayout, EveryControlLiesWithinItsFrame) {
    EXPECT_EQ(cutControls(keys), std::vector<std::string>{});
    EXPECT_EQ(keys->size(), QSize(px(5310), px(5220 + 15 * 90)));
}

TEST_F(DrumKeyLayout, NoControlCoversAnother) {
    std::vector<QWidget*> controls;
    for (int i = 0; i < kDrumPadCount; ++i) {
        controls.push_back(keys->cbDrumSnd[i]);
        controls.push_back(keys->cmdSndTest[i]);
    }
    for (QWidget* b : keys->cmdAct) controls.push_back(b);
    for (QWidget* b : keys->optInput) controls.push_back(b);
    for (size_t a = 0; a < controls.size(); ++a) {
        for (size_t b = a + 1; b < controls.size(); ++b) {
            const QRect ra(controls[a]->mapTo(keys, QPoint(0, 0)), controls[a]->size());
            const QRect rb(controls[b]->mapTo(keys, QPoint(0, 0)), controls[b]->size());
            EXPECT_FALSE(ra.intersects(rb)) << nameOf(controls[a]) << " and " << nameOf(controls[b]);
        }
    }
}

TEST_F(DrumKeyLayout, EachRowLabelStandsBesideItsList) {
    for (const auto& labels : {keys->lblKeyName, keys->lblJoyName}) {
        for (int i = 0; i < kDrumPadCount; ++i) {
            const int labelMiddle = labels[i]->mapTo(keys, labels[i]->rect().center()).y();
            const int listMiddle = keys->cbDrumSnd[i]->mapTo(keys, keys->cbDrumSnd[i]->rect().center()).y();
            EXPECT_LE(std::abs(labelMiddle - listMiddle), 1) << labels[i]->text().toStdString();
            EXPECT_GE(labels[i]->width(), labels[i]->fontMetrics().horizontalAdvance(labels[i]->text()));
        }
    }
}

// Room for the text in the field of each list, descenders included.
TEST_F(DrumKeyLayout, EverySoundNameFitsItsList) {
    for (QComboBox* list : keys->cbDrumSnd) {
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        opt.editable = list->isEditable();
        opt.frame = list->hasFrame();
        opt.currentText = list->currentText();
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, list);
        const QFontMetrics fm = list->fontMetrics();
        EXPECT_GE(field.height(), fm.ascent() + fm.descent()) << nameOf(list);
        for (int k = 0; k < list->count(); ++k) {
            EXPECT_LE(fm.horizontalAdvance(list->itemText(k)), field.width()) << list->itemText(k).toStdString();
        }
    }
}

// Each caption stands clear of its button's border.
TEST_F(DrumKeyLayout, EveryCaptionFitsItsButton) {
    std::vector<QPushButton*> buttons(keys->cmdAct.begin(), keys->cmdAct.end());
    buttons.insert(buttons.end(), keys->cmdSndTest.begin(), keys->cmdSndTest.end());
    for (QPushButton* b : buttons) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        EXPECT_LE(text.width() + 4, contents.width()) << b->text().toStdString();
        EXPECT_LE(text.height(), contents.height()) << b->text().toStdString();
    }
    for (QRadioButton* r : keys->optInput) {
        EXPECT_LE(r->sizeHint().width(), r->width()) << r->text().toStdString();
        EXPECT_LE(r->fontMetrics().height(), r->height()) << r->text().toStdString();
    }
}

}  // namespace
