// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks for start-up: one empty Qt Widgets window or, with --label, the same window
// showing one line of text (the first text drawn is what loads the fonts).
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal");
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        (new QLabel("Enter your data and press return...", &window))->move(205, 0);
    window.resize(590, 300);
    window.move(10, 50);
    window.show();
    return application.exec();
}
