// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/pg_connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <cstring>

namespace vx::pg {

namespace {

// Used both when the string or the environment is refused and as the hint when libpq says the
// server wanted a password it did not get.
const QString password_file_advice =
    "Put the password in the password file ~/.pgpass (or the file PGPASSFILE names), as a line "
    "host:port:database:user:password readable by you alone (chmod 600 ~/.pgpass); libpq finds "
    "it there.";

// A null pointer, as libpq gives for an absent error field, becomes an empty string, so the
// emptiness tests on Error fields cover both cases.
QString trimmed(const char* text) { return QString::fromUtf8(text ? text : "").trimmed(); }

Error refused(const QString& message) { return {Error::Kind::Refused, "08001", message, {}, {}}; }

}  // namespace

QString Error::text() const {
    QString t = message;
    // Example: message "permission denied", empty detail, hint "Ask the owner." and sqlstate 42501
    // give "permission denied Ask the owner. (SQLSTATE 42501)".
    if (!detail.isEmpty()) t += " (" + detail + ")";
    if (!hint.isEmpty()) t += " " + hint;
    if (!sqlstate.isEmpty()) t += " (SQLSTATE " + sqlstate + ")";
    return t;
}

Param Param::bytes(const QByteArray& bytes) {
    Param p;
    p.data_ = bytes;
    // Sent in binary format (1), so the bytes go as they are with their length, without the hex
    // text that bytea input would otherwise need.
    p.binary_ = true;
    return p;
}

Param Param::int_array(const std::vector<int>& numbers) {
    Param p;
    // Example: {3, 1, 2} becomes {3,1,2}; an empty vector becomes {}, an empty array.
    p.data_ = "{";
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i) p.data_ += ',';
        p.data_ += QByteArray::number(numbers[i]);
    }
    p.data_ += '}';
    return p;
}

Param Param::text_array(const QStringList& texts) {
    // Every element quoted, so that none reads as NULL or splits at a comma.
    Param p;
    p.data_ = "{";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i) p.data_ += ',';
        p.data_ += '"';
        for (char c : texts[i].toUtf8()) {
            // Example: the text a"b is sent as "a\"b" between the braces. The loop works on UTF-8
            // bytes, and no multibyte sequence contains a quote or backslash byte.
            if (c == '"' || c == '\\') p.data_ += '\\';
            p.data_ += c;
        }
        p.data_ += '"';
    }
    p.data_ += '}';
    return p;
}

Param Param::null() {
    Param p;
    p.null_ = true;
    return p;
}

// PQclear is the deleter, so copies of a Result share one PGresult, which is freed with the last
// copy.
Result::Result(PGresult* result) : result_(result, PQclear) {}
int Result::rows() const { return PQntuples(result_.get()); }
int Result::columns() const { return PQnfields(result_.get()); }
bool Result::is_null(int row, int column) const { return PQgetisnull(result_.get(), row, column); }
QString Result::text(int row, int column) const {
    return QString::fromUtf8(PQgetvalue(result_.get(), row, column));
}
qint64 Result::number(int row, int column) const {
    // Text that is not a whole number, including the empty value of a NULL, gives 0.
    return QByteArray(PQgetvalue(result_.get(), row, column)).toLongLong();
}
// Booleans come back as t or f in text format; a NULL's empty value reads as false.
bool Result::flag(int row, int column) const { return PQgetvalue(result_.get(), row, column)[0] == 't'; }
QByteArray Result::bytes(int row, int column) const {
    // bytea comes as text in hex: "\x0a1b...".
    const QByteArray value(PQgetvalue(result_.get(), row, column));
    return value.startsWith("\\x") ? QByteArray::fromHex(value.mid(2)) : value;
}

std::optional<Error> refused_conninfo(const QString& conninfo) {
    // Checked first, so PGPASSWORD is refused even for a string that would parse.
    if (qEnvironmentVariableIsSet("PGPASSWORD"))
        return refused("PGPASSWORD is set: a password in the environment can be read by other "
                       "programs of this computer, and is not used. Unset it. " +
                       password_file_advice);
    char* why = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &why);
    if (!options) {
        // The reason names the part that could not be read, never a value.
        const QString reason = why ? trimmed(why) : QString("out of memory");
        PQfreemem(why);
        return refused("The connection string cannot be read: " + reason);
    }
    bool password = false;
    for (const PQconninfoOption* o = options; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && o->val[0]) password = true;
    PQconninfoFree(options);
    if (password)
        return refused("The connection string holds a password, which a command line shows to "
                       "every user of the computer and a shell keeps in its history; it is not "
                       "used. Give the connection string without it. " +
                       password_file_advice);
    return std::nullopt;
}

std::variant<std::unique_ptr<Connection>, Error> Connection::open(const QString& conninfo) {
    if (auto why = refused_conninfo(conninfo)) return *why;
    const QByteArray info = conninfo.toUtf8();
    // The string is the dbname expanded (a URI or key=value pairs); what
    // follows it wins: every text goes both ways in UTF-8.
    const char* const keywords[] = {"dbname", "client_encoding", "fallback_application_name", nullptr};
    const char* const values[] = {info.constData(), "UTF8", "vx420", nullptr};
    // The final 1 makes libpq expand the dbname value as a whole connection string. Keywords after
    // it override it, so client_encoding is UTF8 whatever the string says, while the fallback
    // application name applies only when the string names none.
    PGconn* conn = PQconnectdbParams(keywords, values, 1);
    if (!conn) return Error{Error::Kind::Unreachable, "08001", "out of memory", {}, {}};
    if (PQstatus(conn) != CONNECTION_OK) {
        Error e{Error::Kind::Unreachable, "08001", trimmed(PQerrorMessage(conn)), {}, {}};
        // Only a failure that libpq puts down to a missing password gets the password-file hint.
        if (PQconnectionNeedsPassword(conn)) e.hint = password_file_advice;
        PQfinish(conn);
        return e;
    }
    return std::unique_ptr<Connection>(new Connection(conn));
}

Connection::Connection(PGconn* conn) : conn_(conn), login_(QString::fromUtf8(PQuser(conn))) {}

Connection::~Connection() { PQfinish(conn_); }

int Connection::server_pid() const { return PQbackendPID(conn_); }

Error Connection::connection_error(const char* sqlstate) const {
    Error e{Error::Kind::Unreachable, sqlstate, trimmed(PQerrorMessage(conn_)), {}, {}};
    if (e.message.isEmpty()) e.message = "the connection to the server was lost";
    return e;
}

std::optional<Error> Connection::ensure() {
    if (PQstatus(conn_) == CONNECTION_OK) {
        // Nothing is due on an idle connection but notifications: a server
        // that ended the session meanwhile (a restart, an administrator)
        // has said so and closed the socket. Read it all, to the end.
        pollfd p{PQsocket(conn_), POLLIN, 0};
        // A zero timeout never blocks, and at most 16 reads keep a busy socket from holding the
        // caller. A failed read or a status other than OK stops the loop early and falls through
        // to the reset.
        for (int reads = 0; reads < 16 && ::poll(&p, 1, 0) > 0; ++reads)
            if (!PQconsumeInput(conn_) || PQstatus(conn_) != CONNECTION_OK) break;
        if (PQstatus(conn_) == CONNECTION_OK) return std::nullopt;
    }
    // A transaction the server lost with the connection is not carried on
    // on a new one as if nothing happened: the statement meant for it (a
    // COMMIT) is told, once.
    const bool lost_transaction = in_transaction_;
    // Cleared before the reset, so the loss is reported once: the next call finds a fresh
    // connection outside any transaction.
    in_transaction_ = false;
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) return connection_error("08001");
    ++reconnects_;
    for (const Sql& statement : listens_) {
        PGresult* r = PQexec(conn_, statement.text());
        Answer a = answer(r);
        // The first LISTEN that fails ends the renewal; the later ones are not run, and
        // reconnects_ has already counted this reset.
        if (auto* e = std::get_if<Error>(&a)) return *e;
    }
    if (lost_transaction)
        return Error{Error::Kind::Unreachable, "08006",
                     "the connection was lost inside a transaction, and nothing of the transaction was kept",
                     {},
                     {}};
    return std::nullopt;
}

Answer Connection::answer(PGresult* result) {
    if (PQstatus(conn_) == CONNECTION_OK) {
        const PGTransactionStatusType t = PQtransactionStatus(conn_);
        // Updated only while connected, so a lost connection keeps the flag as it was for ensure
        // to report.
        in_transaction_ = t == PQTRANS_INTRANS || t == PQTRANS_INERROR;
    }
    if (!result) return connection_error("08006");
    const ExecStatusType status = PQresultStatus(result);
    // Ownership of the PGresult passes to the Result; the error path below frees it here.
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Result(result);
    Error e;
    e.sqlstate = trimmed(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    e.message = trimmed(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    if (e.message.isEmpty()) e.message = trimmed(PQresultErrorMessage(result));
    e.detail = trimmed(PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL));
    e.hint = trimmed(PQresultErrorField(result, PG_DIAG_MESSAGE_HINT));
    PQclear(result);
    // An error that came with a dropped connection is Unreachable, with 08006 and libpq's reason
    // filling in whatever the server did not say.
    if (PQstatus(conn_) != CONNECTION_OK) {
        e.kind = Error::Kind::Unreachable;
        if (e.sqlstate.isEmpty()) e.sqlstate = "08006";
        if (e.message.isEmpty()) e.message = connection_error("08006").message;
    }
    return e;
}

Answer Connection::exec(Sql sql, const std::vector<Param>& params) {
    if (auto e = ensure()) return *e;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Param& p : params) {
        values.push_back(p.is_null() ? nullptr : p.data().constData());
        lengths.push_back(int(p.data().size()));
        formats.push_back(p.binary() ? 1 : 0);
    }
    // No parameter types are given, so the server infers each one from the statement. The final 0
    // asks for text results, which is the form Result's readers parse.
    if (!PQsendQueryParams(conn_, sql.text(), int(params.size()), nullptr, values.data(), lengths.data(),
                           formats.data(), 0))
        return answer(nullptr);
    return collect();
}

Answer Connection::collect() {
    PGresult* kept = nullptr;
    bool error = false;
    // Example, a batch of three whose second fails: the first result is kept, then freed when the
    // second arrives. The second is kept as the error, and anything after it, such as a later
    // report of a lost connection, is freed unread. The loop runs until libpq returns null, as it
    // must before the next command.
    while (PGresult* r = PQgetResult(conn_)) {
        const ExecStatusType status = PQresultStatus(r);
        const bool failed = status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
        if (error) {
            PQclear(r);
            continue;
        }
        PQclear(kept);
        kept = r;
        error = failed;
    }
    // No result at all means the send or the connection failed; answer(nullptr) turns that into
    // 08006.
    if (!kept) return answer(nullptr);
    return answer(kept);
}

std::optional<Error> Connection::run(Sql statements) {
    if (auto e = ensure()) return e;
    // PQsendQuery uses the simple protocol, which allows several statements in one text but no
    // parameters.
    if (!PQsendQuery(conn_, statements.text())) return connection_error("08006");
    Answer a = collect();
    if (auto* e = std::get_if<Error>(&a)) return *e;
    return std::nullopt;
}

std::optional<Error> Connection::listen(Sql listen_statement) {
    // Remembered before it runs, so ensure renews the channel even when this first LISTEN fails.
    // Listening twice on one channel keeps two entries.
    listens_.push_back(listen_statement);
    return run(listen_statement);
}

std::variant<std::vector<Notification>, Error> Connection::wait(int timeout_ms) {
    if (auto e = ensure()) return *e;
    auto take = [this] {
        std::vector<Notification> got;
        while (PGnotify* n = PQnotifies(conn_)) {
            got.push_back({QString::fromUtf8(n->relname), QString::fromUtf8(n->extra)});
            PQfreemem(n);
        }
        return got;
    };
    // Notifications already buffered by an earlier read are returned at once, without polling.
    std::vector<Notification> got = take();
    if (!got.empty()) return got;
    pollfd p{PQsocket(conn_), POLLIN, 0};
    const int ready = ::poll(&p, 1, timeout_ms);
    // An interrupted poll is treated like a timeout: the buffer is read again and may be empty.
    if (ready < 0 && errno != EINTR)
        return Error{Error::Kind::Unreachable, "08006", QString("waiting for the server: ") + strerror(errno), {}, {}};
    // A readable socket is consumed once. A read that fails or leaves the connection down is
    // reported, and the next call's ensure resets it.
    if (ready > 0 && (!PQconsumeInput(conn_) || PQstatus(conn_) != CONNECTION_OK)) return connection_error("08006");
    return take();
}

}  // namespace vx::pg
