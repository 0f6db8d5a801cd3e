#pragma once

#include "common/error.h"

#include <QHash>
#include <QString>
#include <QVector>

// A keyed list: items in insertion order, positions counted from 1, text keys
// compared without regard to case; adding under a key already held fails.
template <typename T> class KeyedList {
  public:
    // Throws VelmaroError 457 when the key is already in the list.
    void add(const T& item, const QString& key) {
        const QString k = key.toLower();
        if (m_index.contains(k))
            throw VelmaroError(
                457, QStringLiteral("This key is already associated with an element of this collection"));
        m_index.insert(k, m_items.size());
        m_items.append(item);
        m_keys.append(key);
    }
    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    bool contains(const QString& key) const { return m_index.contains(key.toLower()); }
    // Position counted from 1; throws VelmaroError 5 when out of range.
    const T& item(int position) const {
        if (position < 1 || position > count())
            throw VelmaroError(5, QStringLiteral("Invalid procedure call or argument"));
        return m_items.at(position - 1);
    }
    // Throws VelmaroError 5 when the key is not in the list.
    const T& item(const QString& key) const {
        const auto it = m_index.constFind(key.toLower());
        if (it == m_index.constEnd())
            throw VelmaroError(5, QStringLiteral("Invalid procedure call or argument"));
        return m_items.at(it.value());
    }
    // Position (from 1) of the key, 0 when absent.
    int indexOf(const QString& key) const {
        const auto it = m_index.constFind(key.toLower());
        return it == m_index.constEnd() ? 0 : it.value() + 1;
    }
    const QString& keyAt(int position) const { return m_keys.at(position - 1); }
    void clear() {
        m_items.clear();
        m_keys.clear();
        m_index.clear();
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

  private:
    QVector<T> m_items;
    QVector<QString> m_keys;
    QHash<QString, int> m_index;
};
