// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/FakePlatform.h"

#include <QTest>

#include <utility>

namespace {
// Reports a failure at this file's location with the given text; QTest::qFail marks the current
// test function failed but does not leave the caller, so each caller goes on and returns its own
// cancel value.
void unscripted(const char* what)
{
    QTest::qFail(what, __FILE__, __LINE__);
}
} // namespace

// Installs itself as the platform and keeps the one it replaced, so the destructor can put that
// one back and fake platforms can nest.
FakePlatform::FakePlatform()
    : m_previous(setPlatform(this))
{
}

FakePlatform::~FakePlatform()
{
    // The previous platform is back in place before the untaken messages are checked.
    setPlatform(m_previous);
    // After a failure the messages may well be unread; the first failure is the one to see.
    if (!m_messages.isEmpty() && !QTest::currentTestFailed())
        unscripted(qPrintable("a message was shown that the test did not expect: \"" +
                              m_messages.join("\", \"") + '"'));
}

void FakePlatform::message(const QString& text)
{
    // The message is still recorded after this failure, so the test can take it like any other.
    if (openProgress > 0) unscripted("a message was shown under an open progress dialog");
    m_messages << text;
}

QStringList FakePlatform::takeMessages()
{
    // std::exchange hands back the list and leaves it empty, so each message is taken once and the
    // destructor sees only the untaken ones.
    return std::exchange(m_messages, {});
}

int FakePlatform::ask(const QString& text, const QStringList& buttons, int defaultButton,
                      int keepButton)
{
    // Recorded before any check, so a question that fails the test still appears in questions and
    // asked; QStringList::value gives an empty string for an index out of range, which is what
    // onReturn or onEscape hold for a bad index.
    questions << text;
    asked << Asked{buttons, buttons.value(defaultButton), buttons.value(keepButton)};
    if (defaultButton < 0 || defaultButton >= buttons.size() || keepButton < 0 ||
        keepButton >= buttons.size())
        unscripted("a question has no default button or no answer for Escape");
    if (askAnswers.isEmpty()) {
        unscripted(
            qPrintable("a question was asked that the test did not script: \"" + text + '"'));
        return -1;
    }
    // The keys map to this question's own buttons, so a script needs no button texts: with buttons
    // {"Save", "Don't Save", "Cancel"}, defaultButton 0 and keepButton 2, kEscape becomes "Cancel"
    // and the result is 2.
    QString answer = askAnswers.dequeue();
    if (answer == kReturn) answer = buttons.value(defaultButton);
    if (answer == kEscape) answer = buttons.value(keepButton);
    // An answer that is none of the buttons fails the test, and indexOf then gives -1, as the
    // unscripted case does.
    if (!buttons.contains(answer))
        unscripted(qPrintable("the scripted answer \"" + answer + "\" is none of the buttons \"" +
                              buttons.join("\", \"") + '"'));
    return static_cast<int>(buttons.indexOf(answer));
}

QString FakePlatform::openFile(const QStringList& filters)
{
    // Kept before the queue is checked, so a test can inspect the filters even of an open dialog
    // it did not script.
    lastFilters = filters;
    if (openAnswers.isEmpty()) {
        unscripted("an open dialog was shown that the test did not script");
        return {};
    }
    return openAnswers.dequeue();
}

QString FakePlatform::saveFile(const QStringList& mimeTypes, const QString& suggestedName,
                               QString* chosenType)
{
    lastMimeTypes = mimeTypes;
    lastSuggestedName = suggestedName;
    if (saveAnswers.isEmpty()) {
        unscripted("a save dialog was shown that the test did not script");
        return {};
    }
    // chosenType is set only when an answer is scripted; an empty saveType picks the first offered
    // type, or an empty string when none was offered.
    if (chosenType) *chosenType = saveType.isEmpty() ? mimeTypes.value(0) : saveType;
    return saveAnswers.dequeue();
}

bool FakePlatform::importPreview(ImportPreview& preview)
{
    if (openProgress > 0) unscripted("a preview was shown under an open progress dialog");
    ++previews;
    // Queued answers come first; everyPreview answers only once the queue is empty. An unscripted
    // preview is counted too.
    if (previewAnswers.isEmpty() && everyPreview) return everyPreview(preview);
    if (previewAnswers.isEmpty()) {
        unscripted("an import preview was shown that the test did not script");
        return false;
    }
    return previewAnswers.dequeue()(preview);
}

bool FakePlatform::pageSetup(QPrinter& printer)
{
    if (pageSetupAnswers.isEmpty()) {
        unscripted("a page-setup dialog was shown that the test did not script");
        return false;
    }
    // The answer may change the printer before saying whether the dialog was confirmed.
    return pageSetupAnswers.dequeue()(printer);
}

bool FakePlatform::print(QPrinter& printer)
{
    if (printAnswers.isEmpty()) {
        unscripted("a print dialog was shown that the test did not script");
        return false;
    }
    return printAnswers.dequeue()(printer);
}

namespace {
class ScriptedProgress final : public Progress {
public:
    explicit ScriptedProgress(FakePlatform& platform)
        : m_platform(platform)
    {
        // The count of open progress dialogs that message and importPreview check.
        ++m_platform.openProgress;
    }
    ~ScriptedProgress() override { --m_platform.openProgress; }
    bool update(qint64, qint64) override
    {
        ++m_platform.progressUpdates;
        // The update count runs across every task of this platform: with cancelAtUpdate 3, updates
        // 1 and 2 return true, the third returns false, and later ones return true again; 0 never
        // matches, since the count is at least 1 here.
        return m_platform.progressUpdates != m_platform.cancelAtUpdate;
    }

private:
    FakePlatform& m_platform;
};
} // namespace

std::unique_ptr<Progress> FakePlatform::progress(const QString& text)
{
    progressTexts << text;
    // The progress holds a reference to this platform, so it must be destroyed before the platform
    // is.
    return std::make_unique<ScriptedProgress>(*this);
}
