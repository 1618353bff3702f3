// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine
{

/// A content or I/O error: where it happened and why ("scenes/s1.json: /objects/3/moveSpeed: expected
/// number").
struct Error
{
    std::string file;
    std::string where;
    std::string reason;

    std::string Message() const
    {
        std::string m = file;
        if (!where.empty())
        {
            m += (m.empty() ? "" : ": ") + where;
        }
        m += (m.empty() ? "" : ": ") + reason;
        return m;
    }
};

/// A value or the error that kept it from being made.
template <class T> class [[nodiscard]] Result
{
public:
    Result(T value) : data(std::move(value)) {}
    Result(Error error) : data(std::move(error)) {}

    bool Ok() const { return data.index() == 0; }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<0>(data); }
    const T& Value() const { return std::get<0>(data); }
    T& operator*() { return Value(); }
    T* operator->() { return &Value(); }
    const Error& GetError() const { return std::get<1>(data); }

private:
    std::variant<T, Error> data;
};

/// Success or an error, for operations with no value.
class [[nodiscard]] Status
{
public:
    Status() = default;
    Status(Error e) : error(std::move(e)) {}

    bool Ok() const { return !error.has_value(); }
    explicit operator bool() const { return Ok(); }
    const Error& GetError() const { return *error; }

private:
    std::optional<Error> error;
};

} // namespace engine
