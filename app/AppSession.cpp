// SPDX-License-Identifier: GPL-3.0-or-later
// The session journal at start-up: kept from now on, the sessions of programs that ended offered
// back, and the problems of keeping it shown.
#include "app/App.h"

#include "platform/Platform.h"
#include "stats/Module1.h"
#include "stats/NumberText.h"
#include "store/DataStore.h"
#include "store/SessionJournal.h"
#include "windows/DataEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/SummaryWindow.h"

#include <algorithm>

namespace {

QString counted(std::int64_t n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// The first few of texts, with "..." when there are more.
QString firstFew(const QStringList& texts)
{
    constexpr int kShown = 3;
    return texts.mid(0, kShown).join(QStringLiteral(", ")) +
           (texts.size() > kShown ? QStringLiteral(", ...") : QString());
}

// What a journal holds and when it last changed, so that sessions can be told apart: the names
// of its first groups, the first values being typed, the counts, the time to the second.
QString sessionSummary(const SessionJournal::Left& left)
{
    const Module1& m = *left.data;
    QStringList parts;
    if (m.storedGroupCount() > 0) {
        QStringList names;
        for (std::int64_t g = 1; g < m.gGroupNumber && names.size() <= 3; ++g)
            if (m.isStoredGroup(g)) names << QString::fromStdString(m.groupName(g));
        parts << counted(m.storedGroupCount(), "group", "groups") + QStringLiteral(" (") +
                     firstFew(names) + QLatin1Char(')');
    }
    if (m.gCount > 0) {
        QStringList values;
        for (const double x :
             m.typedValues().first(std::min<std::size_t>(m.typedValues().size(), 4)))
            values << QString::fromStdString(NumberText::plain(x));
        parts << counted(m.gCount, "value being typed", "values being typed") +
                     QStringLiteral(" (") + firstFew(values) + QLatin1Char(')');
    }
    if (m.storedTestCount() > 0)
        parts << counted(m.storedTestCount(), "t-test result", "t-test results");
    QString text = parts.size() > 1 ? parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) +
                                          QStringLiteral(" and ") + parts.constLast()
                                    : parts.value(0);
    if (left.changed.isValid())
        text += QStringLiteral(", last changed ") +
                left.changed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return text + QLatin1Char('.');
}

} // namespace

void App::keepSessionJournal(const QString& folder)
{
    m_journal = std::make_unique<SessionJournal>(*m_store, folder);
    // A notice in the data entry window, never a box: the write that fails follows a key, and
    // the keys typed next must go on into the field.
    connect(m_journal.get(), &SessionJournal::problemChanged, this, &App::showJournalProblem);
    if (const QString reason = m_journal->open(); !reason.isEmpty()) {
        m_journal.reset();
        m_noJournal = QStringLiteral("This session cannot be kept in a journal: %1. Save your "
                                     "results before you quit.")
                          .arg(reason);
        showJournalProblem();
        return;
    }
    offerLeftSessions();
}

void App::showJournalProblem()
{
    QString problem = m_noJournal;
    if (m_journal && !m_journal->problem().isEmpty())
        problem = QStringLiteral("The session journal cannot be written to \"%1\": %2. It is "
                                 "tried again every few seconds; save your results to keep them.")
                      .arg(m_journal->path(), m_journal->problem());
    if (DataEntryWindow* w = openInstance<DataEntryWindow>()) w->showProblem(problem);
}

void App::offerLeftSessions()
{
    std::vector<SessionJournal::Left> left = m_journal->leftBehind();
    for (SessionJournal::Left& damaged : left) {
        if (damaged.data) continue;
        const QString kept = m_journal->discard(damaged);
        platform().message(QStringLiteral("The data of your last session could not be restored: "
                                          "%1. The journal is kept as \"%2\".")
                               .arg(damaged.refusal, kept));
    }
    // Newest first, each one until the user restores or discards it: one restored, the others
    // are added to it, or kept for a later start.
    bool first = true;
    for (SessionJournal::Left& session : left) {
        if (!session.data) continue;
        const Module1& here = m_store->data();
        const bool empty = here.gGroupNumber == 1 && here.gCount == 0 && here.gTestCount == 0;
        const QString summary = QStringLiteral("\n\n") + sessionSummary(session);
        const QString later = QStringLiteral("Keep for Later");
        const QString discard = QStringLiteral("Discard");
        QString question;
        QStringList buttons;
        if (empty) {
            question = first ? QStringLiteral("Restore the data of your last session?")
                             : QStringLiteral("Restore the data of an earlier session?");
            buttons = {QStringLiteral("Restore"), later, discard};
        } else if (DataStore::sessionFits(here, *session.data)) {
            question = QStringLiteral("Add the data of an earlier session to this one? Its "
                                      "groups and results come after those restored, with their "
                                      "names.");
            buttons = {QStringLiteral("Add"), later, discard};
        } else {
            question = QStringLiteral("The data of an earlier session does not fit beside the "
                                      "data restored (at most 100 groups and 100 t-test "
                                      "results). Keep it for a later start?");
            buttons = {later, discard};
        }
        first = false;
        // Escape keeps the data: restored into an empty session, kept for later beside one.
        const int keep = buttons[0] == QLatin1String("Add") ? 1 : 0;
        const int answer = platform().ask(question + summary, buttons, 0, keep);
        // Unanswered because the program is ending: the rest wait.
        if (answer < 0) return;
        if (buttons[answer] == discard)
            m_journal->discard(session);
        else if (buttons[answer] != later)
            m_journal->restore(session);
    }
}

void App::sessionRestored()
{
    // Restored at start-up, undone or emptied: the windows show it, the keyboard stays.
    if (m_store->data().storedGroupCount() > 0) summaryWindow();
    dataEntryWindow();
}
