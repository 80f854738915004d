#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the spreadsheet fixtures of the import tests, from programs that write spreadsheets:
# R writes its data sets as CSV and a workbook with two sheets, shared strings, formulas, dates
# and logical cells (openxlsx); Gnumeric's ssconvert converts them to .xlsx and .ods, working
# out the formulas' results and errors. The damaged, locked and oversized files are made from
# those by the script below. Needs r-base-core, r-cran-openxlsx, gnumeric, python3,
# python3-cryptography; run from anywhere:
#   tests/import/sheets/make-fixtures.sh
set -eu
PATH=/usr/bin:/bin:$PATH
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

Rscript --vanilla - <<'R'
write.csv(sleep, "sleep.csv", row.names = FALSE)
write.csv(PlantGrowth, "plantgrowth.csv", row.names = FALSE)
write.csv(InsectSprays, "insectsprays.csv", row.names = FALSE)
# Wide, one column a feed: columns of unequal length end in empty cells.
feeds <- unstack(chickwts, weight ~ feed)
n <- max(lengths(feeds))
wide <- as.data.frame(lapply(feeds, function(x) c(x, rep(NA, n - length(x)))))
write.csv(wide, "chickwts-wide.csv", row.names = FALSE, na = "")

library(openxlsx)
wb <- createWorkbook()
# The first sheet holds nothing: the preview opens on the next one.
addWorksheet(wb, "Cover")
addWorksheet(wb, "Doses")
doses <- data.frame(
    dose = c("low", "low", "high", "high", "high", "low"),
    response = c(1.5, 2.5, 0.1, 4.25, 4.17, 3),
    measured = as.Date(c("2024-01-15", "2024-01-16", "2024-01-17", "2024-01-18",
                         "2024-01-19", "2024-01-20")),
    ok = c(TRUE, TRUE, FALSE, TRUE, TRUE, TRUE),
    note = c("first", "", "NA", "check", "", "last"))
writeData(wb, "Doses", doses)
# Formulas: a value worked out, an error, a missing value.
writeFormula(wb, "Doses", x = c("B2*2", "1/0", "NA()", "B5+B6", "B2+B3", "B7/2"),
             startCol = 6, startRow = 2)
writeData(wb, "Doses", "doubled", startCol = 6, startRow = 1)
addWorksheet(wb, "Wide")
writeData(wb, "Wide", data.frame(before = c(5.1, 4.9, 6.2), after = c(6.3, 5.8, 7.1)))
saveWorkbook(wb, "doses-openxlsx.xlsx", overwrite = TRUE)

# Past the rows and the columns that a sheet may use.
wb <- createWorkbook()
addWorksheet(wb, "Rows")
writeData(wb, "Rows", data.frame(x = c(1, 2)), startRow = 100001)
saveWorkbook(wb, "too-many-rows.xlsx", overwrite = TRUE)
wb <- createWorkbook()
addWorksheet(wb, "Columns")
writeData(wb, "Columns", data.frame(x = c(1, 2)), startCol = 1001)
saveWorkbook(wb, "too-many-columns.xlsx", overwrite = TRUE)
R

for table in sleep plantgrowth insectsprays chickwts-wide; do
    ssconvert "$table.csv" "$table.xlsx" 2>/dev/null
    ssconvert "$table.csv" "$table.ods" 2>/dev/null
done
ssconvert --recalc doses-openxlsx.xlsx doses.xlsx 2>/dev/null
ssconvert --recalc doses-openxlsx.xlsx doses.ods 2>/dev/null
ssconvert -T Gnumeric_Excel:excel_biff8 sleep.csv sleep-old.xls 2>/dev/null

python3 - <<'PY'
import base64, hashlib, os, zipfile, zlib
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives import padding

# An OpenDocument file locked as its programs lock it: content.xml deflated and encrypted with
# AES-256 (key from PBKDF2 of the password's SHA-256), the manifest naming the encryption.
src = zipfile.ZipFile("sleep.ods")
content = src.read("content.xml")
salt, iv = os.urandom(16), os.urandom(16)
key = hashlib.pbkdf2_hmac("sha1", hashlib.sha256(b"secret").digest(), salt, 100000, 32)
deflater = zlib.compressobj(9, zlib.DEFLATED, -15)
raw = deflater.compress(content) + deflater.flush()
padder = padding.PKCS7(128).padder()
encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
locked = encryptor.update(padder.update(raw) + padder.finalize()) + encryptor.finalize()
checksum = base64.b64encode(hashlib.sha256(raw[:1024]).digest()).decode()
b64 = lambda b: base64.b64encode(b).decode()
manifest = f'''<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
 <manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml" manifest:size="{len(content)}">
  <manifest:encryption-data manifest:checksum-type="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0#sha256-1k" manifest:checksum="{checksum}">
   <manifest:algorithm manifest:algorithm-name="http://www.w3.org/2001/04/xmlenc#aes256-cbc" manifest:initialisation-vector="{b64(iv)}"/>
   <manifest:start-key-generation manifest:start-key-generation-name="http://www.w3.org/2000/09/xmldsig#sha256" manifest:key-size="32"/>
   <manifest:key-derivation manifest:key-derivation-name="PBKDF2" manifest:key-size="32" manifest:iteration-count="100000" manifest:salt="{b64(salt)}"/>
  </manifest:encryption-data>
 </manifest:file-entry>
</manifest:manifest>
'''
with zipfile.ZipFile("sleep-password.ods", "w") as out:
    out.writestr(zipfile.ZipInfo("mimetype"), src.read("mimetype"), zipfile.ZIP_STORED)
    for name in src.namelist():
        if name in ("mimetype", "content.xml", "META-INF/manifest.xml"):
            continue
        out.writestr(name, src.read(name), zipfile.ZIP_DEFLATED)
    out.writestr("content.xml", locked, zipfile.ZIP_STORED)
    out.writestr("META-INF/manifest.xml", manifest, zipfile.ZIP_DEFLATED)

# An Office Open XML file locked by a password, as Office stores one: the package encrypted
# (AES-256-CBC in 4096-byte segments, the agile scheme's key from SHA-512 spun 100000 times)
# in the stream EncryptedPackage of a compound file, its parameters in EncryptionInfo.
package = open("sleep.xlsx", "rb").read()
salt = os.urandom(16)
digest = hashlib.sha512(salt + "secret".encode("utf-16-le")).digest()
for i in range(100000):
    digest = hashlib.sha512(i.to_bytes(4, "little") + digest).digest()
key = hashlib.sha512(digest + bytes([0x14, 0x6E, 0x0B, 0xE7, 0xAB, 0xAC, 0xD0, 0xD6])).digest()[:32]
segments = []
for n in range(0, len(package), 4096):
    chunk = package[n:n + 4096]
    chunk += bytes(-len(chunk) % 16)
    iv = hashlib.sha512(salt + (n // 4096).to_bytes(4, "little")).digest()[:16]
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    segments.append(encryptor.update(chunk) + encryptor.finalize())
encrypted_package = len(package).to_bytes(8, "little") + b"".join(segments)
encryption_info = bytes([4, 0, 4, 0, 0x40, 0, 0, 0]) + (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
    '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
    'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
    f'<keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" '
    f'cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="{b64(salt)}"/>'
    '<keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
    f'<p:encryptedKey spinCount="100000" saltSize="16" blockSize="16" keyBits="256" hashSize="64" '
    f'cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="{b64(salt)}"/>'
    '</keyEncryptor></keyEncryptors></encryption>').encode()

def compound_file(streams):
    """A compound file (version 3, 512-byte sectors) holding the streams given, in order."""
    sector = 512
    padded = lambda b: b + bytes(-len(b) % sector)
    bodies = [padded(body) for _, body in streams]
    counts = [len(b) // sector for b in bodies]
    data_sectors = sum(counts)
    fat_sectors = 1
    while fat_sectors * 128 < fat_sectors + 1 + data_sectors:
        fat_sectors += 1
    fat = [0xFFFFFFFD] * fat_sectors + [0xFFFFFFFE]  # FAT sectors, then the directory
    starts, nxt = [], fat_sectors + 1
    for count in counts:
        starts.append(nxt)
        fat += [nxt + i + 1 for i in range(count - 1)] + [0xFFFFFFFE]
        nxt += count
    fat += [0xFFFFFFFF] * (fat_sectors * 128 - len(fat))
    def entry(name, kind, child, right, start, size):
        encoded = (name + "\0").encode("utf-16-le")
        return (encoded.ljust(64, b"\0") + len(encoded).to_bytes(2, "little") + bytes([kind, 1])
                + (0xFFFFFFFF).to_bytes(4, "little") + right.to_bytes(4, "little")
                + child.to_bytes(4, "little") + bytes(16 + 4 + 16) + start.to_bytes(4, "little")
                + size.to_bytes(8, "little"))
    none = 0xFFFFFFFF
    directory = entry("Root Entry", 5, 1, none, 0xFFFFFFFE, 0)
    for i, (name, body) in enumerate(streams):
        directory += entry(name, 2, none, i + 2 if i + 1 < len(streams) else none, starts[i], len(body))
    directory = directory.ljust(sector, b"\0")
    header = (bytes.fromhex("D0CF11E0A1B11AE1") + bytes(16) + (0x3E).to_bytes(2, "little")
              + (3).to_bytes(2, "little") + bytes.fromhex("FEFF") + (9).to_bytes(2, "little")
              + (6).to_bytes(2, "little") + bytes(6) + (0).to_bytes(4, "little")
              + fat_sectors.to_bytes(4, "little") + fat_sectors.to_bytes(4, "little")
              + bytes(4) + (4096).to_bytes(4, "little") + (0xFFFFFFFE).to_bytes(4, "little")
              + bytes(4) + (0xFFFFFFFE).to_bytes(4, "little") + bytes(4))
    difat = list(range(fat_sectors)) + [0xFFFFFFFF] * (109 - fat_sectors)
    header += b"".join(v.to_bytes(4, "little") for v in difat)
    fat_bytes = b"".join(v.to_bytes(4, "little") for v in fat)
    return header + fat_bytes + directory + b"".join(bodies)

open("sleep-password.xlsx", "wb").write(
    compound_file([("EncryptionInfo", encryption_info), ("EncryptedPackage", encrypted_package)]))

def replaced(source, target, member, data):
    """A copy of a workbook with one part replaced."""
    src = zipfile.ZipFile(source)
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
        for info in src.infolist():
            if info.filename != member:
                out.writestr(info, src.read(info.filename))
        out.writestr(member, data)

sheet = "xl/worksheets/sheet1.xml"
# A zip bomb: the sheet unpacks to 300 MiB of blanks in a well-formed worksheet.
def bomb(part):
    part.write(b'<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>')
    blanks = b" " * (1 << 20)
    for _ in range(300):
        part.write(blanks)
    part.write(b"</sheetData></worksheet>")

src = zipfile.ZipFile("sleep.xlsx")
with zipfile.ZipFile("bomb.xlsx", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as out:
    for info in src.infolist():
        if info.filename != sheet:
            out.writestr(info.filename, src.read(info.filename))
    with out.open(sheet, "w", force_zip64=True) as part:
        bomb(part)

# Entities declared to grow (a billion laughs), and nesting far past any sheet's.
laughs = ('<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY a "lol">'
          '<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>'
          '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
          '<row r="1"><c r="A1" t="inlineStr"><is><t>&c;</t></is></c></row></sheetData></worksheet>')
replaced("sleep.xlsx", "entities.xlsx", sheet, laughs)
nested = ('<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
          + "<extLst>" * 1000 + "</extLst>" * 1000 + "<sheetData/></worksheet>")
replaced("sleep.xlsx", "nested.xlsx", sheet, nested)

# Cut short, and one byte of the packed sheet changed (its check sum no longer matches).
data = open("sleep.xlsx", "rb").read()
open("sleep-cut.xlsx", "wb").write(data[: len(data) // 2])
info = zipfile.ZipFile("sleep.ods").getinfo("content.xml")
data = bytearray(open("sleep.ods", "rb").read())
start = info.header_offset + 30 + len(info.filename.encode()) + len(info.extra)
data[start + info.compress_size // 2] ^= 0x55
open("sleep-damaged.ods", "wb").write(bytes(data))

# Not a spreadsheet: a text file, and a zip container of other things, named as one.
open("text.xlsx", "wb").write(open("plantgrowth.csv", "rb").read())
with zipfile.ZipFile("archive.ods", "w") as out:
    out.writestr("plantgrowth.csv", open("plantgrowth.csv", "rb").read())
PY

mkdir -p "$here"
for f in sleep plantgrowth insectsprays chickwts-wide; do
    cp "$f.csv" "$f.xlsx" "$f.ods" "$here/"
done
cp doses-openxlsx.xlsx doses.xlsx doses.ods sleep-old.xls sleep-password.xlsx \
    sleep-password.ods too-many-rows.xlsx too-many-columns.xlsx bomb.xlsx entities.xlsx \
    nested.xlsx sleep-cut.xlsx sleep-damaged.ods text.xlsx archive.ods "$here/"
ls -l "$here"
