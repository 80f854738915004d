#include "tests/TestSupport.h"

#include "stats/Module1.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

void resetProgram()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Module1::resetStore();
}

QString testData(const QString& relative)
{
    return QStringLiteral(VARIMOX_TEST_DATA "/") + relative;
}

void typeLine(QWidget* w, const QString& text)
{
    if (!text.isEmpty())
        QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
}
