/*
 * Keeps ownership trees and two-way free-notification links between components. The constructor
 * registers a component with its owner. The destructor then breaks every link, deletes each owned
 * child and detaches the component from its owner, in that order. `notified_` stores both
 * directions of each link, so a dying component must erase itself from each peer's list before it
 * tells that peer.
 */
#include "framework/Component.h"

#include <algorithm>

namespace penta {

Component::Component(Component* owner) {
    if (owner) owner->insertComponent(this);
}

Component::~Component() {
    beginDestroy();
    // Tell everyone linked to us; they drop their references.
    while (!notified_.empty()) {
        Component* other = notified_.back();
        notified_.pop_back();
        auto& back = other->notified_;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->notification(this, Operation::Remove);
    }
    while (!components_.empty()) delete components_.back(); // each removes itself
    if (Component* owner = owner_) {
        owner->removeComponent(this);
        owner->notification(this, Operation::Remove);
    }
}

void Component::beginDestroy() {
    destroying_ = true;
    *alive_ = false;
}

void Component::insertComponent(Component* child) {
    child->owner_ = this;
    components_.push_back(child);
}

void Component::removeComponent(Component* child) {
    components_.erase(std::remove(components_.begin(), components_.end(), child), components_.end());
    child->owner_ = nullptr;
}

void Component::freeNotification(Component* other) {
    if (!other || other == this) return;
    // Both directions are added, and duplicates are skipped, so calling this twice still leaves
    // one entry on each side, and the single erase in the destructor clears the link.
    if (std::find(notified_.begin(), notified_.end(), other) == notified_.end()) notified_.push_back(other);
    if (std::find(other->notified_.begin(), other->notified_.end(), this) == other->notified_.end())
        other->notified_.push_back(this);
}

void Component::removeFreeNotification(Component* other) {
    if (!other) return;
    notified_.erase(std::remove(notified_.begin(), notified_.end(), other), notified_.end());
    other->notified_.erase(std::remove(other->notified_.begin(), other->notified_.end(), this), other->notified_.end());
}

} // namespace penta
