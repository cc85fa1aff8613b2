/*
 * Ties components into an ownership tree: a new component adds itself to its owner's list, and its
 * destructor first destroys what it owns, last created first, then takes itself out of its owner's
 * list. The list's order gives the index lookups.
 */
#include "platform/Classes.h"

#include <algorithm>

#include "platform/Exception.h"

TComponent::TComponent(TComponent* owner) : Owner(owner) {
    if (Owner) Owner->Components.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (Owner) {
        auto& list = Owner->Components;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TComponent::DestroyComponents() {
    while (!Components.empty()) {
        TComponent* last = Components.back();
        Components.pop_back();
        // Cleared before the delete, so the child's destructor skips erasing itself from this
        // list, which this loop is already emptying.
        last->Owner = nullptr;
        delete last;
    }
}

TComponent* TComponent::GetComponent(int index) const {
    if (index < 0 || index >= GetComponentCount()) throw ERangeError("List index out of bounds (" + std::to_string(index) + ")");
    return Components[static_cast<std::size_t>(index)];
}

int TComponent::GetComponentIndex() const {
    if (!Owner) return -1;
    auto& list = Owner->Components;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
