// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A connection to the plan server over libpq: the little of it the stations
// and the supervisor need. Two rules hold for every statement sent:
// - its text is a string literal of this program (an Sql cannot be made
//   from anything read, typed or put together at run time);
// - every value goes to the server as a bind parameter beside the text,
//   never inside it, so no label, box name or plan name can change what a
//   statement does.
// A password never comes through here: a connection string that holds one
// is refused before anything is sent, and so is PGPASSWORD. libpq finds the
// password in the password file (~/.pgpass, or the file PGPASSFILE names).
//
// A Connection is used by one thread at a time.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace vx::pg {

/// The text of a statement: only ever a string literal of the program.
class Sql {
public:
    template <std::size_t N>
    consteval Sql(const char (&text)[N]) : text_(text) {}
    const char* text() const { return text_; }

private:
    const char* text_;
};

/// Why the server did not do what it was asked.
struct Error {
    enum class Kind {
        /// The connection string (or the environment) was refused before
        /// any connection was tried.
        Refused,
        /// The server could not be reached, or the connection was lost.
        Unreachable,
        /// The server answered with an error.
        Server,
    };
    Kind kind = Kind::Server;
    /// The five characters of the error's SQLSTATE ("42501"). A connection
    /// that could not be made is "08001", one lost "08006", unless the
    /// server said more.
    QString sqlstate;
    /// The server's message, or libpq's own reason for a connection.
    QString message;
    QString detail;
    QString hint;
    /// "message (SQLSTATE 42501)", with the detail and hint when given.
    QString text() const;
};

/// A value sent with a statement.
class Param {
public:
    Param(const QString& text) : data_(text.toUtf8()) {}
    Param(const char* text) : data_(text) {}
    Param(int n) : data_(QByteArray::number(n)) {}
    Param(qint64 n) : data_(QByteArray::number(n)) {}
    Param(bool b) : data_(b ? "true" : "false") {}
    /// A bytea value, sent as it is.
    static Param bytes(const QByteArray& bytes);
    /// An array of integers (int[]).
    static Param int_array(const std::vector<int>& numbers);
    /// An array of texts (text[]).
    static Param text_array(const QStringList& texts);
    static Param null();

    bool is_null() const { return null_; }
    bool binary() const { return binary_; }
    const QByteArray& data() const { return data_; }

private:
    Param() = default;
    QByteArray data_;
    bool binary_ = false;
    bool null_ = false;
};

/// The rows a statement returned.
class Result {
public:
    explicit Result(PGresult* result);
    int rows() const;
    int columns() const;
    bool is_null(int row, int column) const;
    QString text(int row, int column) const;
    qint64 number(int row, int column) const;
    bool flag(int row, int column) const;
    /// A bytea column's bytes.
    QByteArray bytes(int row, int column) const;

private:
    std::shared_ptr<PGresult> result_;
};

using Answer = std::variant<Result, Error>;

struct Notification {
    QString channel;
    QString payload;
};

/// Why a connection string must not be used (it cannot be read, or it holds
/// a password; PGPASSWORD is set), or nothing.
std::optional<Error> refused_conninfo(const QString& conninfo);

class Connection {
public:
    /// A connection from any libpq connection string: a URI
    /// ("postgresql://bench1@plans.example/shop"), key=value pairs
    /// ("host=plans dbname=shop sslmode=verify-full") or a service
    /// ("service=shop"); TLS settings go to libpq as given. Or why not:
    /// refused before connecting, or libpq's own reason.
    static std::variant<std::unique_ptr<Connection>, Error> open(const QString& conninfo);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Runs one statement with its values as bind parameters. A connection
    /// found dropped is made again first (its LISTENs renewed); a
    /// connection lost during the statement is an Unreachable error, and
    /// made again at the next use.
    Answer exec(Sql sql, const std::vector<Param>& params = {});
    /// Runs statements that take no values (definitions), in one go.
    std::optional<Error> run(Sql statements);

    /// Listens on a channel ("LISTEN vx420_events"); renewed whenever the
    /// connection is made again.
    std::optional<Error> listen(Sql listen_statement);
    /// Waits up to timeout_ms for notifications and takes those that came.
    /// A connection lost while waiting is an Unreachable error; the next
    /// wait makes it again.
    std::variant<std::vector<Notification>, Error> wait(int timeout_ms);

    /// The login the server knows this connection by.
    QString login() const { return login_; }
    /// The server process serving this connection.
    int server_pid() const;
    /// How often the connection was made again since it was opened.
    int reconnects() const { return reconnects_; }

private:
    explicit Connection(PGconn* conn);
    /// Makes the connection again when it was dropped; why it cannot be.
    std::optional<Error> ensure();
    Error connection_error(const char* sqlstate) const;
    /// The answer to the statement just sent: its first error (what the
    /// server said, before libpq's own word on a connection it then lost),
    /// else its last result.
    Answer collect();
    Answer answer(PGresult* result);

    PGconn* conn_;
    QString login_;
    std::vector<Sql> listens_;
    int reconnects_ = 0;
    /// The last statement left a transaction open.
    bool in_transaction_ = false;
};

}  // namespace vx::pg
