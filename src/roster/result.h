#pragma once
// The one shape of an operation that can fail: either its value, or an error that carries the
// message to show (and, where useful, a technical detail for logs and the command line).
//
//     Result<QImage> decoded = decodePhotoFile(path);
//     if (!decoded) return Failure{decoded.error().message};
//     use(*decoded);
//
// `Result<void>` is an outcome without a value. An error type other than `Failure` may be given
// when callers need to tell failures apart (see below).
#include <QString>
#include <optional>
#include <utility>

namespace vizaro {

struct Failure {
    QString message; // for the user, in the interface's language
    QString detail;  // the technical cause, may be empty
};

// Error types that callers tell apart extend Failure with their kind, so that the message and
// the detail are always the same two fields:
//     struct GenerationFailure : Failure { Refusal refusal; };
//     GenerationFailure{{message, detail}, Refusal::Ratio}

template <typename T, typename E = Failure> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(E error) : m_error(std::move(error)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T& operator*() const& { return *m_value; }
    T& operator*() & { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }

    // Meaningful only when !ok().
    const E& error() const { return m_error; }

private:
    std::optional<T> m_value;
    E m_error;
};

template <typename E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default; // success
    Result(E error) : m_failed(true), m_error(std::move(error)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const E& error() const { return m_error; }

private:
    bool m_failed = false;
    E m_error;
};

} // namespace vizaro
