// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about/frminfo.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include "app/about/fittext.h"
#include "app/toolkit/accessible.h"
#include "app/toolkit/toolkit.h"

namespace {

// A shortcut row: the key, blanks for a rough column, the action in the
// desktop's language. The keys keep the names printed on them.
QString shortcut(const char* key, int blanks, const char* action) {
    // The key is taken byte for byte as Latin-1 and never translated; only the action goes through
    // tr(). For example, shortcut("F1", 29, "ABOUT ME") gives "F1", then 29 blanks, then the
    // translated "ABOUT ME".
    return QString::fromLatin1(key) + QString(blanks, QLatin1Char(' ')) + frmInfo::tr(action);
}

}  // namespace

// Only the title hint is set after CustomizeWindowHint, and the size is fixed. Every size and
// place is given in twips and converted by the toolkit, so the layout keeps the same proportions
// on any screen.
frmInfo::frmInfo(QWidget* mainWindow)
    : toolkit::ChildWindow(mainWindow,
              Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(tr("Shortcut Key  & Info"));
    // The label takes the top 5895 twips. The button sits at 5955 and is 375 high, so it ends at
    // 6330, which leaves 60 twips below it inside the 6390.
    setFixedSize(toolkit::px(4725), toolkit::px(6390));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    toolkit::setBackColor(Label1, 0x000000);
    toolkit::setForeColor(Label1, 0xC0FFC0);
    toolkit::placeTwips(Label1, 15, 0, 4695, 5895);

    Command1 = new QPushButton(tr("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // (4725 - 975) / 2 = 1875, which centres the 975-twip button across the window's width.
    toolkit::placeTwips(Command1, (4725 - 975) / 2, 5955, 975, 375);
    connect(Command1, &QPushButton::clicked, this, &frmInfo::Command1_Click);

    // The list is read line by line from the keyboard (Tab reaches it); the
    // window opens on Close, and Escape closes it as well.
    Label1->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    toolkit::setAccessibleText(Label1, tr("Shortcut keys and tips"));
    // The label comes before Close in the tab order, so Tab moves from the list to the button.
    // Making Close the default and giving it focus lets Enter close the window at once.
    setTabOrder(Label1, Command1);
    Command1->setDefault(true);
    Command1->setFocus(Qt::OtherFocusReason);
    toolkit::closeOnEscape(this);

    // This must come after the label exists, because Form_Load sets the label's font and text and
    // measures against its height.
    Form_Load();
}

// This gives 23 lines: a heading, a blank, 14 shortcut rows (SHIFT, CONTROL, F1 to F12), two
// blanks, the tips heading, a blank, tip 1, a blank and tip 2.
QString frmInfo::infoText() {
    const QStringList lines = {
        tr("Player Shortcuts Key"),
        QString(),
        //: the shortcut list's actions say "OKTAVE" on purpose, and "REC1"/"REC2" for the two melody tracks
        shortcut("SHIFT", 24, QT_TR_NOOP("INCREASE 1 OKTAVE")),
        shortcut("CONTROL", 18, QT_TR_NOOP("DECREASE 1 OKTAVE")),
        shortcut("F1", 29, QT_TR_NOOP("ABOUT ME")),
        shortcut("F2", 29, QT_TR_NOOP("CHANGE MELODY REC1")),
        shortcut("F3", 29, QT_TR_NOOP("PLAY/STOP MELODY REC1")),
        shortcut("F4", 29, QT_TR_NOOP("RECORD/STOP MELODY REC1")),
        shortcut("F5", 29, QT_TR_NOOP("CHANGE MELODY REC2")),
        shortcut("F6", 29, QT_TR_NOOP("PLAY/STOP MELODY REC2")),
        shortcut("F7", 29, QT_TR_NOOP("RECORD/STOP MELODY REC2")),
        shortcut("F8", 29, QT_TR_NOOP("PLAY WAVE")),
        shortcut("F9", 29, QT_TR_NOOP("RECORD WAVE")),
        shortcut("F10", 27, QT_TR_NOOP("STOP PLAY/RECORD WAVE")),
        shortcut("F11", 27, QT_TR_NOOP("SAVE WAVE")),
        shortcut("F12", 27, QT_TR_NOOP("CHANGE INSTRUMENT")),
        QString(),
        QString(),
        tr("Tips And Info :"),
        QString(),
        tr("1. Auto Rec Can Record From The Other Player, But The Instrument Refer To The Main Piano. "
           "The Output 4 Chanel Max With Wav Format"),
        QString(),
        tr("2. For The Wave Recording, First You Must Select The Stereo Mix Or Mixed Sound At Your Sound "
           "Recording Selection, Right Click Speaker Icon At The Bottom Right Corner,Chose adjust "
           "Volume-> Audio-> Sound Recoreding, And Select The Input Recoding Volume."),
    };
    // Joining puts a line end only between lines, so there is none after the last tip.
    return lines.join(QLatin1Char('\n'));
}

void frmInfo::Form_Load() {
    // The bold 9-point font is set before the text and before fitWrappedText. This way the fitting
    // starts from that font, bounded by the label's fixed height.
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSize(9);
    Label1->setFont(f);
    Label1->setText(infoText());
    fitWrappedText(Label1, Label1->height());
}

void frmInfo::Command1_Click() {
    close();
}

void frmInfo::showEvent(QShowEvent* event) {
    // The window is centred only on its first show. Later shows keep wherever the window was left.
    if (!centred_) {
        centred_ = true;
        // Subtracting the window's own centre from the screen's centre gives the top-left corner.
        // For example, an available area centred at (959, 519) and a window centred at (157, 212)
        // give a move to (802, 307). Without a screen, the window stays where it was.
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }
    toolkit::ChildWindow::showEvent(event);
}

