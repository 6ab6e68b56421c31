#pragma once

#include <optional>
#include <string>
#include <utility>

namespace velmora {

// The message of a failure, for the user: what an Expected holds instead of its value.
struct Unexpected {
  std::string message;
};

// A value, or the message that says why there is none: the shape of C++23's std::expected with
// a message as the error, which C++20 lacks. Ignoring one is a warning, so no failure is lost.
template <class T>
class [[nodiscard]] Expected {
public:
  Expected(T value) : m_value(std::move(value)) {}
  Expected(Unexpected failure) : m_error(std::move(failure.message)) {}

  explicit operator bool() const { return m_value.has_value(); }
  T& operator*() { return *m_value; }
  const T& operator*() const { return *m_value; }
  T* operator->() { return &*m_value; }
  const T* operator->() const { return &*m_value; }
  // Empty while there is a value.
  const std::string& error() const { return m_error; }

private:
  std::optional<T> m_value;
  std::string m_error;
};

// Success, or the message of a failure.
template <>
class [[nodiscard]] Expected<void> {
public:
  Expected() = default;
  Expected(Unexpected failure) : m_failed(true), m_error(std::move(failure.message)) {}

  explicit operator bool() const { return !m_failed; }
  const std::string& error() const { return m_error; }

private:
  bool m_failed = false;
  std::string m_error;
};

}  // namespace velmora
