// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: an empty Qt Widgets window of the
// main window's size with a title like its own, and nothing else.
//   emptywindow            shows the window until it is closed or ended
//   emptywindow --version  prints a line and ends (the cost of loading Qt)
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        QCoreApplication core(argc, argv);
        std::puts("empty window 1.0");
        return 0;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty Window  Ver. 1.0"));
    window.setFixedSize(529, 485);  // the main window: 7935 x 7275 twips
    window.show();
    return app.exec();
}
