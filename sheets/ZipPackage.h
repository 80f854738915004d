// SPDX-License-Identifier: GPL-3.0-or-later
// The zip container of a spreadsheet and the XML of its parts, read with bounds.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <functional>
#include <map>
#include <memory>

class QIODevice;
class QuaZip;

// Why a spreadsheet file is not read, as the user is told.
struct SheetRefusal {
    QString message;
};
// The user cancelled the reading.
struct SheetCancelled {};

// Told the tokens of one XML part as they are read.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(const QXmlStreamReader& xml) = 0;
    virtual void end(const QXmlStreamReader& xml) = 0;
    virtual void text(QStringView text) = 0;
};

// The members of a zip container, read as untrusted input: a member that would unpack past a
// bound is refused before it is unpacked (and counted while it is), its check sum is checked,
// and an XML part is read as a stream whose nesting, tokens and entities are bounded. Every
// failure throws SheetRefusal; progress returning false throws SheetCancelled.
class ZipPackage {
public:
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // The container in device (open for reading); name: the file's name, as messages give it.
    ZipPackage(QIODevice& device, const QString& name, Progress progress);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool has(const QString& member) const;
    // A member is encrypted (a password protects the file).
    bool anyEncrypted() const { return m_encrypted; }
    // The bytes the members named will unpack to, for the progress shown.
    void plan(const QStringList& members);
    // A small member whole (at most max bytes, else refused).
    QByteArray read(const QString& member, qint64 max);
    void readXml(const QString& member, XmlHandler& handler);

    const QString& name() const { return m_name; }
    // "... is damaged or cut short ... (detail)."
    [[noreturn]] void damaged(const QString& detail) const;
    [[noreturn]] void refuse(const QString& message) const;

    // The most a member may unpack to: far more than any sheet that fits the store.
    static constexpr qint64 kMaxPartBytes = qint64(256) << 20;
    static constexpr int kMaxMembers = 100'000;
    static constexpr int kMaxDepth = 128;
    // The longest run of bytes without a '<' or without a '>': no cell, tag or name of a
    // spreadsheet comes near it.
    static constexpr qint64 kMaxRun = qint64(1) << 20;

private:
    struct Member {
        QString name; // as stored
        qint64 size = 0;
        quint16 method = 0;
    };
    const Member& member(const QString& name) const;
    template <typename Take> void unpack(const Member& m, Take take);

    QString m_name;
    Progress m_progress;
    std::unique_ptr<QuaZip> m_zip;
    std::map<QString, Member> m_members; // by lower-case name: part names ignore case
    bool m_encrypted = false;
    qint64 m_planned = 0;
    qint64 m_done = 0;
};
