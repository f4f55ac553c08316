#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "app/frmpiano.h"
#include "app/toolkit/dialogs.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vemo Piano And Drum"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    QtDialogs dialogs;
    frmpiano window(AppPaths::forExecutable(QApplication::applicationDirPath()), dialogs);
    dialogs.setParent(&window);
    // Shutdown ends the program at once.
    QObject::connect(&window, &frmpiano::ended, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);

    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    return app.exec();
}
