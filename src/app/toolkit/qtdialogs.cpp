// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/toolkit/qtdialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

QString applicationTitle() { return QStringLiteral("Vemo Piano And Drum"); }

MsgResult QtDialogs::messageBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title) {
    QMessageBox box(parent_);
    box.setText(text);
    // An empty title means the application's title.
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
    // For an Ok box the answer is not read, so closing the box still gives Ok.
    if (buttons == MsgButtons::Ok) return MsgResult::Ok;
    // Only Yes counts as yes; Escape or closing the box from the title bar gives No.
    return answer == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
}

QString QtDialogs::saveFileName(const QString& title, const QString& filter, const QString& suggestedPath) {
    QFileDialog dlg(parent_, title, QString(), filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The caller asks before replacing a file, once the default extension is
    // on the name; the dialog alone would miss "take" becoming "take.wav".
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // An empty suggestion leaves the dialog at its default folder and name.
    if (!suggestedPath.isEmpty()) {
        const QFileInfo suggested(suggestedPath);
        // Splits the suggestion into its folder, where the dialog opens, and its name, which is
        // typed in ahead. For "/music/take.wav" the dialog opens in "/music" with "take.wav"
        // filled in.
        dlg.setDirectory(suggested.absolutePath());
        dlg.selectFile(suggested.fileName());
    }
    // Cancel, or an accepted dialog with no selection, gives an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().constFirst();
}

QString QtDialogs::openFileName(const QString& title, const QString& filter, const QString& startFolder) {
    QFileDialog dlg(parent_, title, startFolder, filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile accepts only one file that already exists, so the caller never gets a name
    // typed in for a missing file.
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().constFirst();
}

QString QtDialogs::saveFileName(const QString& title, const QString& filter) {
    // The two-argument form is the three-argument one with no suggested path.
    return saveFileName(title, filter, QString());
}
