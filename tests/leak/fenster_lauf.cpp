// The program as it runs, closed from inside after 200 ticks: the window,
// its timer and its rings are made and freed as in a real run, so a memory
// checker sees the whole life of the program. Built for the tests only; the
// program itself takes no such instruction.
#include <QApplication>

#include "umain/umain.h"

int main(int argc, char** argv) {
    QApplication anwendung(argc, argv);
    TfrmMain fenster;
    fenster.show();
    int takte = 0;
    QObject::connect(fenster.tmrAnimation, &Timer::timeout, &fenster, [&] {
        if (++takte == 200) fenster.close();
    });
    const int status = anwendung.exec();
    return status == 0 && takte == 200 && dezezorizari::XA == nullptr ? 0 : 1;
}
