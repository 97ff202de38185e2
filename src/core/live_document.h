// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document the window edits, as one object that tells what changed.
// Every store into the image goes through it, and after each store it
// tells its listeners the first and the last byte that changed, so that
// the views that follow the image (the status bar's "Edited", the Changes
// window) never have to look for themselves. Stores made as one step (a
// table opened and shown, the controls refreshed from an image) are told
// once, when the step ends.

#include <QObject>
#include <utility>

#include "core/document.h"

namespace vx {

class LiveDocument : public QObject {
    Q_OBJECT
public:
    explicit LiveDocument(Document doc = {}, QObject* parent = nullptr);

    const Document& document() const { return doc_; }
    const ConfigImage& image() const { return doc_.image; }
    int range() const { return doc_.range; }
    ChannelChoice channel() const { return doc_.channel; }
    BandMode mode() const { return doc_.mode; }

    /// Stores made while a batch lasts are told once, when the outermost
    /// batch ends.
    class Batch {
    public:
        explicit Batch(LiveDocument& doc) : doc_(doc) { doc_.begin(); }
        ~Batch() { doc_.end(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        LiveDocument& doc_;
    };
    [[nodiscard]] Batch batch() { return Batch(*this); }

    /// Runs change on the image and tells what it stored; returns what
    /// change returns. A change that throws is told as far as it got.
    template <class F>
    decltype(auto) change(F&& change) {
        const Batch step(*this);
        return std::forward<F>(change)(doc_.image);
    }
    /// The same for the whole document: the image and the three choices.
    template <class F>
    decltype(auto) change_document(F&& change) {
        const Batch step(*this);
        return std::forward<F>(change)(doc_);
    }

    void store(int address, uint8_t value);
    void set_bits(int address, int bit, uint8_t value, int width);
    void set_image(const ConfigImage& image);
    void set_document(const Document& doc);
    void set_range(int range);
    void set_channel(ChannelChoice channel);
    void set_mode(BandMode mode);

signals:
    /// The bytes first..last hold what they did not before (first and last
    /// changed; those between may or may not have).
    void bytes_changed(int first, int last);
    /// The frequency range, the channel spacing or the synthesiser mode
    /// changed.
    void choices_changed();

private:
    void begin();
    void end();

    Document doc_;
    /// The document as the outermost running batch found it.
    Document before_;
    int depth_ = 0;
};

}  // namespace vx
