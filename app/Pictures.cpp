#include "app/Pictures.h"

namespace Pictures {
namespace {
int readCount = 0;

const QImage& load(QImage& slot, const char* file)
{
    if (slot.isNull()) {
        ++readCount;
        slot.load(QString(":/") + file);
    }
    return slot;
}
} // namespace

const QImage& formula1()
{
    static QImage picture;
    return load(picture, "formula.jpg");
}

const QImage& Splash()
{
    static QImage picture;
    return load(picture, "Splash.jpg");
}

int reads()
{
    return readCount;
}

} // namespace Pictures
