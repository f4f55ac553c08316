// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about/frmabout.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <cmath>

#include "app/about/fittext.h"
#include "app/about/resourcetext.h"
#include "app/toolkit/accessible.h"
#include "app/toolkit/toolkit.h"
#include "base/atomicfile.h"
#include "base/dialogs.h"

#ifndef VEMO_VERSION_MAJOR
// Used only when the build defines no version of its own; versionText then shows 1.0.
#define VEMO_VERSION_MAJOR 1
#endif
#ifndef VEMO_VERSION_MINOR
#define VEMO_VERSION_MINOR 0
#endif

namespace {

// The link colours change in eventFilter and Form_MouseMove: a link takes kLinkHotColor while the
// pointer moves over it and goes back to kLinkColor only when the pointer moves over the window's
// bare background.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kLinkColor = 0xFF0000;      // blue
constexpr uint32_t kLinkHotColor = 0x0000FF;   // red, under the pointer
constexpr uint32_t kPageLinkColor = 0xC00000;  // dark blue, until the pointer first crosses the window
constexpr uint32_t kGreyRule = 0x808080;
constexpr uint32_t kWhiteRule = 0xFFFFFF;
// The description's text ends above the two support buttons.
constexpr int kDescriptionRoom = 4560 - 1200;

// The program's picture: three octaves' worth of keys in miniature and a drum.
QPixmap programPicture(int size) {
    // All geometry is in fractions of the side, so the picture scales with whatever toolkit::px
    // gives for the label's size.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(0, 0, 96), s / 24));
    p.setBrush(Qt::white);
    // The keyboard fills the upper half of the square, leaving the lower part for the drum.
    const QRectF keys(s * 0.06, s * 0.08, s * 0.88, s * 0.5);
    p.drawRect(keys);
    // Five white keys, so four dividers, one at each fifth of the width.
    const qreal w = keys.width() / 5;
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(keys.left() + w * i, keys.top()), QPointF(keys.left() + w * i, keys.bottom()));
    p.setBrush(Qt::black);
    // Black keys sit centred on dividers 1, 2 and 4, 0.6 of a key wide and 0.6 of the keyboard's
    // height tall; divider 3 stays bare.
    for (int i : {1, 2, 4})
        p.drawRect(QRectF(keys.left() + w * i - w * 0.3, keys.top(), w * 0.6, keys.height() * 0.6));
    p.setBrush(QColor(200, 30, 30));
    p.setPen(QPen(QColor(96, 0, 0), s / 24));
    // The drum is an ellipse from 0.62 to 0.92 of the side, just below the keys.
    p.drawEllipse(QRectF(s * 0.2, s * 0.62, s * 0.6, s * 0.3));
    return pm;
}

// The donation button's picture: a heart under a note.
QPixmap heartPicture(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath heart;
    // The path starts at the bottom point, climbs the left lobe to the dip at the centre, and
    // mirrors that down the right lobe back to the start.
    heart.moveTo(s * 0.5, s * 0.9);
    heart.cubicTo(s * 0.05, s * 0.6, s * 0.05, s * 0.25, s * 0.3, s * 0.25);
    heart.cubicTo(s * 0.42, s * 0.25, s * 0.5, s * 0.35, s * 0.5, s * 0.42);
    heart.cubicTo(s * 0.5, s * 0.35, s * 0.58, s * 0.25, s * 0.7, s * 0.25);
    heart.cubicTo(s * 0.95, s * 0.25, s * 0.95, s * 0.6, s * 0.5, s * 0.9);
    p.setPen(QPen(QColor(120, 0, 0), s / 40));
    p.setBrush(QColor(220, 40, 60));
    p.drawPath(heart);
    // The note is white on the heart: an ellipse for its head, a stem rising from the head's right
    // edge, and a short flag.
    p.setPen(QPen(Qt::white, s / 30));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(s * 0.38, s * 0.56, s * 0.13, s * 0.1));
    p.drawLine(QPointF(s * 0.505, s * 0.61), QPointF(s * 0.505, s * 0.36));
    p.drawLine(QPointF(s * 0.505, s * 0.36), QPointF(s * 0.6, s * 0.42));
    return pm;
}

// The support button's picture: a star.
QPixmap starPicture(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPolygonF star;
    // Ten points alternate an outer radius of 0.46 and an inner one of 0.19 of the side, 36
    // degrees apart from straight up; sine is subtracted because screen y grows downward, and the
    // centre sits a little low at 0.53.
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? s * 0.46 : s * 0.19;
        const qreal a = M_PI / 2 + i * M_PI / 5;
        star << QPointF(s / 2 + r * std::cos(a), s * 0.53 - r * std::sin(a));
    }
    p.setPen(QPen(QColor(150, 100, 0), s / 30));
    p.setBrush(QColor(250, 200, 40));
    p.drawPolygon(star);
    return pm;
}

}  // namespace

// The same text is Label1's caption, the support button's target and part of Label1's accessible
// description, so changing it changes all three.
QString frmAbout::productPage() {
    return QStringLiteral("https://vemo-piano.example.org/");
}

QString frmAbout::versionText() {
    return tr("Version %1.%2").arg(VEMO_VERSION_MAJOR).arg(VEMO_VERSION_MINOR);
}

// QT_TR_NOOP only marks the text for translation and returns it as it is; Form_Load passes it to
// inDesktopLanguage, which does the lookup.
const char* frmAbout::descriptionSource() {
    //: the About window's description; keep the mail address at its end as it is
    return QT_TR_NOOP(
        "Vemo Piano And Drum is a small music program for the desktop. It puts a piano of 37 keys and a kit "
        "of 16 drum pads on the screen, and both sound at once through the built-in General MIDI "
        "synthesizer.\n"
        "\n"
        "Play the piano with the mouse or the computer keyboard, pick any of the 128 General MIDI "
        "instruments, and set the octave, the transposition, the volume and the reverb to taste. Play the "
        "drums with the mouse, the keyboard or a joystick, and give every pad the percussion sound you "
        "like.\n"
        "\n"
        "Two melody tracks record what you play, keep five melodies each and play them back in a loop at the "
        "tempo you choose, so you can play along with yourself. The wave recorder captures the sound input "
        "and saves it as a WAVE file.\n"
        "\n"
        "Switch the power ON first, then play. Press F1 at any time to come back to this window; a right "
        "click on the piano opens the menu with the shortcut list and the drum key settings.\n"
        "\n"
        "Vemo Piano And Drum is free to use and to share, and it stays free. Questions, ideas, drum sets of "
        "your own and bug reports are all welcome at:        \n"
        "vemo.pianodrum@example.org");
}

// Label2_Click looks this up with tr; only a real translation replaces the resource's ReadMe
// bytes.
const char* frmAbout::readMeSource() {
    //: the ReadMe text, shown as plain text with its line breaks; keep Vemo.cfg, AutoRec0, AutoRec24 and
    //: ~/.config/vemo-piano as they are
    return QT_TR_NOOP(
        "Vemo Piano And Drum - Read Me First\n"
        "\n"
        "1. Switch the power ON. Until then the piano, the drums, the recorders and the\n"
        "   shortcut keys stay silent; the right-click menu still works.\n"
        "2. Play the piano with the mouse or with the letters shown on the keys (switch\n"
        "   the key letters on to see them). Shift and Control move the octave.\n"
        "3. Play the drums with the mouse, their keys or a joystick. The menu item\n"
        "   Set Drum Keys gives each pad its sound and its key or joystick button.\n"
        "4. Pick the instrument with the button in the Sound Instrument frame, or F12.\n"
        "5. Each melody track keeps five melodies. Record with the track's record button, play\n"
        "   them back in a loop, and set the tempo with the slider beside the track.\n"
        "6. The wave recorder records the sound input. Choose the monitor of your\n"
        "   speakers as the input in the sound settings to record what the program\n"
        "   plays, then save the take as a WAVE file.\n"
        "\n"
        "Your settings (Vemo.cfg) and melodies (AutoRec0 to AutoRec24) are kept in the\n"
        "program's folder, or in ~/.config/vemo-piano when that folder is read-only.");
}

// tr hands back the source itself when no translation is loaded; then the English text from the
// resource is shown instead, so the resource decides the untranslated wording.
QString frmAbout::inDesktopLanguage(const QString& english, const char* source) {
    const QString translated = tr(source);
    return translated == QLatin1String(source) ? english : translated;
}

// Places every control at fixed twip positions through toolkit::px, then wires the links, the tab
// order and the default button, and ends with Form_Load, which fills the texts that come from
// resources.
frmAbout::frmAbout(QWidget* mainWindow, const AppPaths& paths, Dialogs& dialogs)
    : toolkit::ChildWindow(mainWindow, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      paths_(paths),
      dialogs_(dialogs) {
    setWindowTitle(tr("About Me"));
    setFixedSize(toolkit::px(7980), toolkit::px(7560));
    QFont base = font();
    // Set before any child exists; children take the window's font unless given their own, as
    // Label1 and Label2 are.
    base.setPointSizeF(8.25);
    base.setBold(true);
    setFont(base);
    // Without tracking, mouseMoveEvent would come only while a button is held, and the links would
    // not go back to kLinkColor when the pointer merely passes over the window.
    setMouseTracking(true);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    toolkit::placeTwips(picIcon, 240, 240, 540, 540);
    picIcon->setPixmap(programPicture(toolkit::px(540)));

    lblTitle = addLabel("lblTitle", QStringLiteral("Vemo Piano And Drum"), 1050, 240);
    toolkit::setForeColor(lblTitle, kBlack);
    // Left empty here; Form_Load sets the version text and sizes the label to it.
    lblVersion = addLabel("lblVersion", QString(), 1050, 780);

    lblDesc = new QLabel(this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->setTextFormat(Qt::PlainText);
    lblDesc->setWordWrap(true);
    lblDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    toolkit::setForeColor(lblDesc, kBlack);
    // The label reaches from 1200 to 5715 twips, below the buttons' top at 4560; Form_Load limits
    // the text to kDescriptionRoom instead of this height.
    toolkit::placeTwips(lblDesc, 120, 1200, 7725, 4515);

    Command3 = new QToolButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The 1500-twip heart fills most of the 1935 by 1695 button.
    Command3->setIcon(QIcon(heartPicture(toolkit::px(1500))));
    Command3->setIconSize(QSize(toolkit::px(1500), toolkit::px(1500)));
    Command3->setToolTip(tr("Click Here To Donate"));
    toolkit::placeTwips(Command3, 3023, 4560, 1935, 1695);
    connect(Command3, &QToolButton::clicked, this, &frmAbout::Command3_Click);

    Command4 = new QToolButton(this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    //: the support button's caption, under its star; fits 120 pixels
    Command4->setText(tr("Support Register"));
    Command4->setIcon(QIcon(starPicture(toolkit::px(660))));
    Command4->setIconSize(QSize(toolkit::px(660), toolkit::px(660)));
    Command4->setToolTip(
        tr("Support Vemo Piano And Drum: visit its web page to follow, share and help it grow"));
    toolkit::placeTwips(Command4, 5040, 4560, 1815, 1215);
    connect(Command4, &QToolButton::clicked, this, &frmAbout::Command4_Click);

    // Empty until Form_Load puts the resource's mail address in it and sizes it again.
    lblmail = addLabel("lblmail", QString(), 120, 5723);
    toolkit::setForeColor(lblmail, kLinkColor);

    Label2 = addLabel("Label2", tr("ReadMe First"), 6480, 5760);
    QFont linkFont = base;
    linkFont.setPointSizeF(9.75);
    Label2->setFont(linkFont);
    // Sized again after the larger font, so the label's area, which is also where it takes clicks,
    // covers the whole text.
    Label2->adjustSize();
    toolkit::setForeColor(Label2, kLinkColor);

    Line1[1] = new QFrame(this);
    toolkit::setBackColor(Line1[1], kGreyRule);
    // Two rules make an etched line: a one-pixel grey rule and, 135 twips lower, a two-pixel white
    // one; the +1 keeps the pixel at twip 7920 inside each rule.
    Line1[1]->setGeometry(toolkit::px(90), toolkit::px(6525), toolkit::px(7920) - toolkit::px(90) + 1, 1);
    Line1[0] = new QFrame(this);
    toolkit::setBackColor(Line1[0], kWhiteRule);
    Line1[0]->setGeometry(toolkit::px(105), toolkit::px(6660), toolkit::px(7920) - toolkit::px(105) + 1, 2);
    for (int i = 0; i < 2; ++i) {
        Line1[i]->setObjectName(QStringLiteral("Line1_%1").arg(i));
        // Rules are drawn on the window: the pointer over them is over the window.
        Line1[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    //: spelt so on purpose; followed by the web address below it
    Label4 = addLabel("Label4", tr("Check Fo An Update At :"), 120, 6720);

    // Label1_Click opens the label's own text, so the caption must stay a full address.
    Label1 = addLabel("Label1", productPage(), 120, 6960);
    Label1->setFont(linkFont);
    Label1->adjustSize();
    toolkit::setForeColor(Label1, kPageLinkColor);

    Command2 = new QPushButton(tr("OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    toolkit::placeTwips(Command2, 6600, 6840, 1215, 375);
    connect(Command2, &QPushButton::clicked, this, &frmAbout::Command2_Click);

    // The filter sends these labels' keys and mouse events to eventFilter, which turns them into
    // the Click and MouseMove handlers.
    for (QLabel* link : {Label1, Label2, lblmail}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        link->installEventFilter(this);
        // The links work from the keyboard too: Tab reaches them, Return or Space opens them.
        toolkit::makePickable(link);
    }
    // The mail link's accessible text is set in Form_Load, once its address is known.
    toolkit::setAccessibleText(Command3, tr("Donate"), Command3->toolTip());
    toolkit::setAccessibleText(Command4, Command4->text(), Command4->toolTip());
    toolkit::setAccessibleText(Label2, tr("ReadMe First"), tr("Opens the ReadMe page"));
    //: %1 is the web address
    const QString opensPage = tr("Opens %1").arg(productPage());
    toolkit::setAccessibleText(Label1, tr("Update page"), opensPage);
    // Tab goes from the top of the window down, and the window opens on OK.
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, lblmail);
    setTabOrder(lblmail, Label2);
    setTabOrder(Label2, Label1);
    setTabOrder(Label1, Command2);
    // As the default button, OK takes Return anywhere the focused control does not use it itself.
    Command2->setDefault(true);
    Command2->setFocus(Qt::OtherFocusReason);
    toolkit::closeOnEscape(this);

    // Runs last so that every label it fills already exists.
    Form_Load();
}

// Places by top-left corner in twips and sizes to the text; a label made with empty text has to be
// sized again once filled.
QLabel* frmAbout::addLabel(const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(toolkit::px(left), toolkit::px(top));
    label->adjustSize();
    return label;
}

void frmAbout::Form_Load() {
    // The one resource text supplies the description, the mail address and the donation page.
    const QString about = resourcetext::load(resourcetext::kAboutText);
    // The mail address and the donation page come from the English text.
    lblDesc->setText(inDesktopLanguage(resourcetext::description(about), descriptionSource()));
    // The room is 4560 − 1200 = 3360 twips, from the label's top down to the support buttons' top.
    fitWrappedText(lblDesc, toolkit::px(kDescriptionRoom));
    lblmail->setText(resourcetext::mailAddress(about));
    lblmail->adjustSize();
    // Set after the text, so the accessible name is the address shown.
    toolkit::setAccessibleText(lblmail, lblmail->text(), tr("Writes a mail"));
    // Kept for Command3_Click; no control shows it.
    donationPage_ = resourcetext::donationPage(about);
    lblVersion->setText(versionText());
    lblVersion->adjustSize();
    Command2->setEnabled(true);
}

// Reached only over the window's bare background; all three links return to kLinkColor, which also
// ends Label1's first kPageLinkColor.
void frmAbout::Form_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
    for (QLabel* link : {Label1, Label2, lblmail}) toolkit::setForeColor(link, kLinkColor);
}

// The link keeps this colour until the pointer moves over the bare window; passing straight onto
// another control leaves it hot.
void frmAbout::Label1_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
    toolkit::setForeColor(Label1, kLinkHotColor);
}

void frmAbout::Label2_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
    toolkit::setForeColor(Label2, kLinkHotColor);
}

void frmAbout::lblmail_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
    toolkit::setForeColor(lblmail, kLinkHotColor);
}

// Tolerant parsing accepts the caption as typed, without exact URL encoding.
void frmAbout::Label1_Click() {
    openTarget(QUrl(Label1->text(), QUrl::TolerantMode));
}

// The mailto: prefix turns the bare address into a link that the desktop hands to its mail
// program.
void frmAbout::lblmail_Click() {
    openTarget(QUrl(QStringLiteral("mailto:") + lblmail->text(), QUrl::TolerantMode));
}

void frmAbout::Label2_Click() {
    // The ReadMe text goes to the user's private temporary folder as one
    // quoted item; a folder that cannot be had or written leaves it out.
    if (!paths_.tempFolder.isEmpty()) {
        // Trailing line breaks are stripped next, so the closing quote follows the last line
        // directly.
        QByteArray text = resourcetext::loadBytes(resourcetext::kReadMeText);
        while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
        // In the desktop's language where there is a translation, else the resource's bytes as they are.
        if (const QString shown = tr(readMeSource()); shown != QLatin1String(readMeSource()))
            text = shown.toUtf8();
        // The quotes wrap the whole text, line breaks included, as one quoted item.
        writeFileAtomically(paths_.tempFolder + QStringLiteral("/readme.txt"), '"' + text + "\"\n");
    }
    // The page opens, or the message appears, whether or not the file above was written.
    openTarget(QUrl::fromLocalFile(paths_.readmePage));
    // The window closes after the attempt, whatever its outcome.
    close();
}

void frmAbout::Command3_Click() {
    // The target comes from the resource text read in Form_Load, not from a control.
    openTarget(QUrl(donationPage_, QUrl::TolerantMode));
    close();
}

void frmAbout::Command4_Click() {
    openTarget(QUrl(productPage(), QUrl::TolerantMode));
    close();
}

void frmAbout::Command2_Click() {
    close();
}


// When no program takes the target, the user is told where it is: a local file as its path,
// anything else as the full address text.
void frmAbout::openTarget(const QUrl& target) {
    if (QDesktopServices::openUrl(target)) return;
    const QString where = target.isLocalFile() ? target.toLocalFile() : target.toString();
    dialogs_.messageBox(tr("No program on this desktop could open the page. It is at:\n%1").arg(where),
                        MsgIcon::Information, MsgButtons::Ok, tr("Info"));
}

// Installed only on the three links, so watched is always one of them; their mouse and key events
// handled here never reach the labels themselves.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        const int key = ke->key();
        // Only Return, Enter and Space act; other keys pass through, so Tab still moves the focus.
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
        // A held key opens its target once: repeats are swallowed without a click.
        if (ke->isAutoRepeat()) return true;
        if (watched == Label1) Label1_Click();
        if (watched == lblmail) lblmail_Click();
        if (watched == Label2) Label2_Click();
        return true;
    }
    // Other event types go on to the base class untouched.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseMove) {
        const QPoint at = me->position().toPoint();
        // Coordinates go to twips for the MouseMove handlers, which set colours only and do not
        // use them.
        const int x = toolkit::twips(at.x());
        const int y = toolkit::twips(at.y());
        if (watched == Label1) Label1_MouseMove(me->buttons(), me->modifiers(), x, y);
        if (watched == Label2) Label2_MouseMove(me->buttons(), me->modifiers(), x, y);
        if (watched == lblmail) lblmail_MouseMove(me->buttons(), me->modifiers(), x, y);
        return true;
    }
    // Right and middle buttons are swallowed so they do nothing on a link.
    if (me->button() != Qt::LeftButton) return true;
    if (type == QEvent::MouseButtonPress) {
        // A press only records the link; the action waits for the release.
        pressedLink_ = watched;
        return true;
    }
    // A click: the left button went down and came up on the same link.
    const bool click =
        pressedLink_ == watched && static_cast<QWidget*>(watched)->rect().contains(me->position().toPoint());
    // Cleared on every left release, so a later release cannot match an old press.
    pressedLink_ = nullptr;
    if (click) {
        if (watched == Label1) Label1_Click();
        if (watched == lblmail) lblmail_Click();
        if (watched == Label2) Label2_Click();
    }
    return true;
}

void frmAbout::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Only the window's own background counts, not a control dragged across.
    if (childAt(at)) return;
    // Twips keep the handler's arguments in the same units as the window's layout.
    Form_MouseMove(event->buttons(), event->modifiers(), toolkit::twips(at.x()), toolkit::twips(at.y()));
}

// Centres the window only on its first showing; later showings keep wherever the user moved it.
void frmAbout::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        // The window's own centre is put on the screen's free area: a free-area centre of (960,
        // 520) and a window centre of (266, 252) move the window to (694, 268).
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }
    toolkit::ChildWindow::showEvent(event);
}

