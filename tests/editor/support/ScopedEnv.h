// Sets or unsets environment variables for a scope and restores their earlier values when it
// goes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { restore(); }

    // Puts back the earlier values now; later changes are remembered afresh.
    void restore()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->value)
                qputenv(it->name.constData(), *it->value);
            else
                qunsetenv(it->name.constData());
        }
        saved_.clear();
    }

    void set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }

private:
    struct Saved {
        QByteArray name;
        std::optional<QByteArray> value;
    };

    void remember(const char* name)
    {
        for (const Saved& s : saved_)
            if (s.name == name)
                return;
        Saved s{name, std::nullopt};
        if (qEnvironmentVariableIsSet(name))
            s.value = qgetenv(name);
        saved_.push_back(s);
    }

    QList<Saved> saved_;
};
