// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/strict_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

namespace vx {

// The whole input is decoded in one call, and any invalid sequence sets hasError.
bool is_utf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes).operator QString();
    return !decoder.hasError();
}

namespace {

/// A walk over JSON text that the reader has accepted, keeping the path of
/// object keys and the keys met in each object.
class KeyWalk {
public:
    // Only a reference is kept, so the text must outlive the walk.
    explicit KeyWalk(const QByteArray& text) : t_(text) {}

    // The walk ends at the first fault and returns nothing when there is none.
    std::optional<JsonFault> run() {
        value();
        return fault_;
    }

private:
    void space() {
        while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\t' || t_[at_] == '\n' || t_[at_] == '\r'))
            ++at_;
    }
    /// A string token, decoded (escapes as the reader decodes them).
    QString string() {
        // from points at the opening quote. A byte-order mark right after it, at the start of the
        // string's content, is flagged.
        const qsizetype from = at_++;
        if (t_.mid(at_, 3) == "\xEF\xBB\xBF" && !fault_)
            fault_ = JsonFault{JsonFault::Kind::LeadingMark, path_.join('.')};
        bool escaped = false;
        while (at_ < t_.size() && t_[at_] != '"') {
            // A raw byte below 0x20 inside a string is flagged. The path names the value the
            // string belongs to; for a key, that is the object holding it.
            if (uchar(t_[at_]) < 0x20 && !fault_)
                fault_ = JsonFault{JsonFault::Kind::ControlCharacter, path_.join('.')};
            // A backslash skips the byte after it, so an escaped quote does not end the string.
            if (t_[at_] == '\\') {
                escaped = true;
                ++at_;
            }
            ++at_;
        }
        ++at_;
        const QByteArray raw = t_.mid(from, at_ - from);
        if (!escaped) return QString::fromUtf8(raw.mid(1, raw.size() - 2));
        return QJsonDocument::fromJson("[" + raw + "]").array().at(0).toString();
    }
    void value() {
        space();
        // Once a fault is found, no further values are walked.
        if (at_ >= t_.size() || fault_) return;
        switch (t_[at_]) {
            case '{': object(); break;
            case '[': array(); break;
            case '"': string(); break;
            default:  // a number, true, false or null
                while (at_ < t_.size() && !QByteArray(",]} \t\r\n").contains(t_[at_])) ++at_;
        }
    }
    void object() {
        ++at_;
        // Keys are tracked per object, so the same key in two different objects is allowed.
        QSet<QString> keys;
        for (;;) {
            space();
            if (at_ >= t_.size()) return;
            if (t_[at_] == '}') {
                ++at_;
                return;
            }
            if (t_[at_] == ',') {
                ++at_;
                continue;
            }
            const QString key = string();
            if (keys.contains(key) && !fault_)
                fault_ = JsonFault{JsonFault::Kind::RepeatedKey, (path_ + QStringList{key}).join('.')};
            if (fault_) return;
            keys.insert(key);
            space();
            // Valid JSON puts the colon right after the whitespace, so it is skipped without being
            // checked.
            ++at_;  // the colon
            // The key stays on the path while its value is walked, so any fault inside it names
            // the key.
            path_ << key;
            value();
            path_.removeLast();
            if (fault_) return;
        }
    }
    void array() {
        ++at_;
        for (;;) {
            space();
            if (at_ >= t_.size()) return;
            if (t_[at_] == ']') {
                ++at_;
                return;
            }
            if (t_[at_] == ',') {
                ++at_;
                continue;
            }
            value();
            if (fault_) return;
        }
    }

    // The reference is bound to the text passed to the constructor.
    const QByteArray& t_;
    qsizetype at_ = 0;
    QStringList path_;
    std::optional<JsonFault> fault_;
};

}  // namespace

std::optional<JsonFault> first_fault(const QByteArray& json) { return KeyWalk(json).run(); }

}  // namespace vx
