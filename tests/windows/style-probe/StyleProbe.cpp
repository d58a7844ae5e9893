// Prints the name and class of the style QApplication chooses when nothing asks for one.
#include <QApplication>
#include <QStyle>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStyle* const style = QApplication::style();
    std::printf("%s %s\n", qPrintable(style->name()), style->metaObject()->className());
    return 0;
}
