// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/xml_records.h"

#include "services/xml_fail.h"

namespace {

// A record whose end tag has not come yet.
struct OpenRecord {
    qsizetype number = 0;
    std::vector<std::optional<QString>> fields;
};

// One per open element, with -1 for none. An element can be a field of one record and a record
// itself, so both may be set. These are indexes because `open` may move its records as it grows.
struct Frame {
    int record = -1; // this element is the open record at this index
    int owner = -1;  // this element is a field of the open record at this index
    int field = -1;
    qsizetype textStart = 0;
};

} // namespace

// A stack of frames mirrors the open elements, so the frame on top tells whether a start tag is a
// direct child of a record.
void readXmlRecords(const QString& text, const XmlRecords& how)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    qsizetype records = 0;
    std::vector<OpenRecord> open;
    std::vector<Frame> stack;
    QString buffer;
    int capturing = 0;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            Frame frame;
            if (!stack.empty() && stack.back().record >= 0) {
                const int owner = stack.back().record;
                OpenRecord& r = open[size_t(owner)];
                if (how.child) how.child(r.number, reader);
                const QStringView name =
                    how.fieldsByLocalName ? reader.name() : reader.qualifiedName();
                for (size_t f = 0; f < how.fields.size(); ++f) {
                    if (name == how.fields[f] && !r.fields[f]) {
                        r.fields[f] = QString(); // taken, even if it stays empty
                        frame.owner = owner;
                        frame.field = int(f);
                        frame.textStart = buffer.size();
                        ++capturing;
                        break;
                    }
                }
            }
            if (reader.qualifiedName() == how.record) {
                frame.record = int(open.size());
                OpenRecord& r = open.emplace_back();
                r.number = records++;
                r.fields.resize(how.fields.size());
                how.started(r.number);
            }
            stack.push_back(frame);
            break;
        }
        case QXmlStreamReader::Characters:
            // Text of nested elements counts too: a field holding A and then a child holding B
            // ends as AB.
            if (capturing > 0) buffer += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            if (stack.empty()) break;
            const Frame frame = stack.back();
            stack.pop_back();
            if (frame.field >= 0) {
                open[size_t(frame.owner)].fields[size_t(frame.field)] = buffer.mid(frame.textStart);
                // An inner field may end while an outer one still needs the buffer, so it is
                // cleared only when no field is open.
                if (--capturing == 0) buffer.clear();
            }
            if (frame.record >= 0) {
                // Records close innermost first, so the last open one belongs to this frame.
                how.ended(open.back().number, open.back().fields);
                open.pop_back();
            }
            break;
        }
        default: break;
        }
    }
    // Records closed before the error have already been passed on; those still open get no end
    // call.
    if (reader.hasError()) throw XmlFail::of(reader);
}
