/*
 * Keeps the roles in one table keyed by object address; a pointer from spokenRoleOf() leads into
 * that table and is good only until it next changes.
 */
#include "shell/accessibility/SpokenRoles.h"

#include <QHash>
#include <QObject>

namespace teplobeh {

namespace {

// Only the user-interface thread builds windows and answers screen readers.
QHash<const QObject*, SpokenRole>& roles()
{
    static QHash<const QObject*, SpokenRole> all;
    return all;
}

} // namespace

const SpokenRole* spokenRoleOf(const QObject* object)
{
    const auto found = roles().constFind(object);
    return found == roles().constEnd() ? nullptr : &*found;
}

void setSpokenRole(QObject* object, SpokenRole role)
{
    // Connected with the first role only, as a later one just replaces the entry. The removal
    // keeps a new object at the same address from inheriting the role.
    if (!roles().contains(object))
        QObject::connect(object, &QObject::destroyed, [object] { roles().remove(object); });
    roles().insert(object, std::move(role));
}

} // namespace teplobeh
