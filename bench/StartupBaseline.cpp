// Baseline for the start-up benchmark: the least a Qt program does to show one file in one
// QScintilla view.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    QsciScintilla view;
    view.setUtf8(true);
    view.setText(QString::fromUtf8(file.readAll()));
    view.resize(1000, 700);
    view.show();
    return QApplication::exec();
}
