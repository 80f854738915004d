// SPDX-License-Identifier: GPL-3.0-or-later
// A spreadsheet's zip parts unpacked within their limits and their XML read as a stream.
#include "sheets/ZipPackage.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <cstring>
#include <vector>

ZipPackage::ZipPackage(QIODevice& device, const QString& name, Progress progress)
    : m_name(name)
    , m_progress(std::move(progress))
    , m_zip(std::make_unique<QuaZip>(&device))
{
    // A device that is not a readable zip is reported as damage, which throws.
    if (!m_zip->open(QuaZip::mdUnzip)) damaged(QStringLiteral("its zip directory cannot be read"));
    if (m_zip->getEntriesCount() > kMaxMembers)
        refuse(QStringLiteral("\"%1\" holds more than %2 parts, far more than a spreadsheet "
                              "writes, and was not read.")
                   .arg(m_name)
                   .arg(kMaxMembers));
    // Records each member's stored name, declared unpacked size and method. The map key is
    // lower-cased, so of two names differing only in case the later one replaces the earlier.
    for (bool more = m_zip->goToFirstFile(); more; more = m_zip->goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!m_zip->getCurrentFileInfo(&info)) damaged(QStringLiteral("a part cannot be read"));
        m_encrypted = m_encrypted || info.isEncrypted();
        m_members[info.name.toLower()] = {info.name, qint64(info.uncompressedSize), info.method};
    }
    // goToNextFile also returns false on an error; the zip error tells that case apart from a
    // clean end.
    if (m_zip->getZipError() != UNZ_OK) damaged(QStringLiteral("its zip directory is damaged"));
}

ZipPackage::~ZipPackage() = default;

void ZipPackage::damaged(const QString& detail) const
{
    refuse(QStringLiteral("\"%1\" is damaged or cut short and was not read (%2).")
               .arg(m_name, detail));
}

// Throws SheetRefusal, which Spreadsheet::read catches and turns into the workbook's refusal.
void ZipPackage::refuse(const QString& message) const
{
    throw SheetRefusal{message};
}

bool ZipPackage::has(const QString& member) const
{
    // The lookup ignores case: "Content.XML" finds "content.xml".
    return m_members.count(member.toLower()) > 0;
}

const ZipPackage::Member& ZipPackage::member(const QString& name) const
{
    const auto found = m_members.find(name.toLower());
    if (found == m_members.end()) damaged(QStringLiteral("its part %1 is missing").arg(name));
    return found->second;
}

// Adds the declared sizes of the named members that exist to the progress total; repeated calls
// add up.
void ZipPackage::plan(const QStringList& members)
{
    for (const QString& name : members)
        if (has(name)) m_planned += member(name).size;
}

template <typename Take> void ZipPackage::unpack(const Member& m, Take take)
{
    // Refused before a byte is unpacked: the size the directory gives is the most the
    // unpacking yields, and it is counted besides.
    if (m.size > kMaxPartBytes)
        refuse(QStringLiteral("\"%1\" was not read: its part %2 would unpack to more than %3 MiB, "
                              "far more than any sheet that fits 100 groups of 100 values.")
                   .arg(m_name, m.name)
                   .arg(kMaxPartBytes >> 20));
    // Only stored (0) and deflated members are unpacked.
    if (m.method != 0 && m.method != Z_DEFLATED)
        damaged(QStringLiteral("its part %1 is packed in a way that cannot be read").arg(m.name));
    // The stored name is looked up case-sensitively, since the map kept it exactly as the
    // directory gives it.
    if (!m_zip->setCurrentFile(m.name, QuaZip::csSensitive))
        damaged(QStringLiteral("its part %1 cannot be found").arg(m.name));
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly))
        damaged(QStringLiteral("its part %1 cannot be opened").arg(m.name));
    std::vector<char> buffer(64 * 1024);
    qint64 total = 0;
    while (true) {
        const qint64 got = file.read(buffer.data(), qint64(buffer.size()));
        if (got < 0) damaged(QStringLiteral("its part %1 cannot be unpacked").arg(m.name));
        if (got == 0) break;
        total += got;
        // A member that yields more than its directory size stops at the first excess: declared
        // 1000, yielding 1001, is refused.
        if (total > m.size || total > kMaxPartBytes)
            damaged(QStringLiteral("its part %1 unpacks to more than it says").arg(m.name));
        m_done += got;
        // The total shown is at least the bytes done, so progress never passes its total; false
        // from the callback throws SheetCancelled.
        if (m_progress && !m_progress(m_done, std::max(m_planned, m_done))) throw SheetCancelled{};
        take(QByteArrayView(buffer.data(), got));
    }
    file.close();
    // After close the zip error reports a check-sum mismatch, and comparing totals also catches a
    // member that ends short.
    if (file.getZipError() != UNZ_OK || total != m.size)
        damaged(QStringLiteral("its part %1 does not match its check sum").arg(m.name));
}

QByteArray ZipPackage::read(const QString& name, qint64 max)
{
    const Member& m = member(name);
    // The declared size is checked against max before anything is unpacked.
    if (m.size > max) damaged(QStringLiteral("its part %1 is larger than it can be").arg(m.name));
    QByteArray bytes;
    unpack(m, [&bytes](QByteArrayView piece) { bytes.append(piece); });
    return bytes;
}

void ZipPackage::readXml(const QString& name, XmlHandler& handler)
{
    const Member& m = member(name);
    QXmlStreamReader xml;
    int depth = 0;
    qint64 run = 0; // bytes since the last '<' or '>'
    bool ended = false;
    // XML broken by a damaged zip is told as the damage: the part is unpacked to its end, and
    // its check sum checked, before the XML's fault is.
    bool broken = false;
    const auto notWellFormed = [&] {
        return QStringLiteral("its part %1 is not well-formed XML at line %2: %3")
            .arg(m.name)
            .arg(xml.lineNumber())
            .arg(xml.errorString());
    };
    auto pump = [&] {
        while (!ended) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            switch (token) {
            case QXmlStreamReader::Invalid:
                // A premature end only means more bytes are needed: pump returns and resumes when
                // the next piece is added.
                if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) return;
                broken = true;
                return;
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                // No spreadsheet declares entities; expanding them is how small files grow huge.
                refuse(QStringLiteral("\"%1\" was not read: its part %2 declares entities, which "
                                      "no spreadsheet does.")
                           .arg(m_name, m.name));
            case QXmlStreamReader::StartElement:
                // Depth is checked before the handler sees the element, so a handler never sees
                // more than kMaxDepth levels.
                if (++depth > kMaxDepth)
                    refuse(QStringLiteral("\"%1\" was not read: its part %2 nests its XML more "
                                          "than %3 levels deep.")
                               .arg(m_name, m.name)
                               .arg(kMaxDepth));
                handler.start(xml);
                break;
            case QXmlStreamReader::EndElement:
                handler.end(xml);
                --depth;
                break;
            case QXmlStreamReader::Characters:
                handler.text(xml.text());
                break;
            case QXmlStreamReader::EndDocument:
                ended = true;
                break;
            default:
                break;
            }
        }
    };
    unpack(m, [&](QByteArrayView piece) {
        // Once the XML has ended or broken, further pieces are still unpacked, so their size and
        // check sum are verified, but they are not parsed.
        if (broken || ended) return;
        // The XML reader keeps a text or a tag whole until it ends: a run too long is refused
        // before the reader holds it.
        for (const char c : piece) {
            if (c == '<' || c == '>')
                run = 0;
            else if (++run > kMaxRun)
                refuse(QStringLiteral("\"%1\" was not read: its part %2 holds a text or tag of "
                                      "more than 1 MiB, which no spreadsheet writes.")
                           .arg(m_name, m.name));
        }
        // Adds the piece to the reader, then pump hands every complete token to the handler before
        // the next piece arrives.
        xml.addData(piece.toByteArray());
        pump();
    });
    if (broken) damaged(notWellFormed());
    // The whole part was unpacked without a document end, so the XML was cut off.
    if (!ended) {
        damaged(QStringLiteral("its part %1 ends before its XML does").arg(m.name));
    }
}
