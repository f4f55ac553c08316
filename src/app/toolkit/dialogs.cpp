/*
 * Shows Qt message boxes and a save-file dialog for the Dialogs interface. Each call runs a modal
 * dialog over parent_ and turns its outcome into a plain result: a MsgResult, or a path that is
 * empty when the user cancels.
 */
#include "app/toolkit/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

QString applicationTitle() { return QStringLiteral("Vemo Piano And Drum"); }

MsgResult QtDialogs::messageBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title) {
    QMessageBox box(parent_);
    box.setText(text);
    // A box without its own title carries the application's title.
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int answer = box.exec();
    // An Ok box always reports Ok, even when it is closed from the title bar.
    if (buttons == MsgButtons::Ok) return MsgResult::Ok;
    // Any answer other than Yes, such as Escape or closing the box, reads as No.
    return answer == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
}

QString QtDialogs::saveFileName(const QString& title, const QString& filter) {
    QFileDialog dlg(parent_, title, QString(), filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // Replacing an existing file is what the user asked for; no second question.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Cancel, or an accepted dialog with no file selected, gives an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().constFirst();
}
