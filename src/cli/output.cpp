// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <QFileInfo>

#include "cli/terminal.h"
#include "core/files/safe_save.h"

namespace vx::cli {

namespace {

// False when either path does not exist, so a new output file never counts as an input; canonical
// paths make a link or a "../" spelling of the same file compare equal.
bool same_file(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists()) return false;
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

}  // namespace

bool is_standard_output(const QString& path) { return path == "-" || path == "/dev/stdout"; }

// The checks run in order: the output being one of the inputs, then not_replaceable's reason, then
// the folder missing, then the folder not writable; only the first reason found is told. Inputs
// given as "-" are skipped.
bool output_usable(Invocation& in, const QString& path) {
    Terminal& t = in.context.terminal;
    if (is_standard_output(path)) return true;
    for (const QString& input : in.args)
        if (input != "-" && same_file(input, path)) {
            t.err("The output [" + path + "] is the input file; give another file with -o.\n");
            return false;
        }
    const QFileInfo folder(QFileInfo(path).absolutePath());
    std::optional<QString> why = not_replaceable(path);
    if (!why && !folder.isDir()) why = QString("its folder does not exist");
    else if (!why && !folder.isWritable()) why = QString("its folder cannot be written to");
    if (why) t.err("The file [" + path + "] could not be saved: " + *why + "\n");
    return !why;
}

bool write_output(Invocation& in, const QString& path, const QByteArray& bytes) {
    Terminal& t = in.context.terminal;
    if (!output_usable(in, path)) return false;
    if (is_standard_output(path)) {
        t.out_bytes(bytes);
        return true;
    }
    // save_whole gives back the text of its failure, or nothing when the file was saved.
    if (const auto failure = save_whole(path, bytes)) {
        t.err(*failure + "\n");
        return false;
    }
    return true;
}

}  // namespace vx::cli
