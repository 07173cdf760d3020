// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

// Base of every typed failure; text() is what a screen shows after its prefix.
class Failure : public std::exception {
public:
    explicit Failure(QString text)
        : _text(std::move(text))
        , _utf8(_text.toUtf8())
    {}
    QString text() const { return _text; }
    const char* what() const noexcept override { return _utf8.constData(); }

private:
    QString _text;
    QByteArray _utf8;
};

// Input that is not in the form the reader needs (bad JSON, a record without a required key).
class FormatError : public Failure {
public:
    using Failure::Failure;
};

// An operation asked of AppState that cannot be done in the current state.
class StateError : public Failure {
public:
    using Failure::Failure;
};
