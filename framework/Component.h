#pragma once
// Components: an owner frees what it owns, and a component can ask to be told
// when another one goes away (free notification), so references never dangle.

#include <memory>
#include <string>
#include <vector>

namespace penta {

enum class Operation { Insert, Remove };

class Component {
public:
    explicit Component(Component* owner = nullptr);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Component* owner() const { return owner_; }
    const std::vector<Component*>& components() const { return components_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // `other` gets notification(this, Remove) when this component is destroyed.
    void freeNotification(Component* other);
    void removeFreeNotification(Component* other);

    bool destroying() const { return destroying_; }
    // Shared flag that turns false when the component is destroyed; code that runs a
    // message loop keeps a copy to learn that its component went away meanwhile.
    std::shared_ptr<const bool> aliveToken() const { return alive_; }

protected:
    virtual void notification(Component* component, Operation operation) {}
    // Marks the component as being destroyed; derived destructors call it first.
    void beginDestroy();

private:
    void insertComponent(Component* child);
    void removeComponent(Component* child);

    Component* owner_ = nullptr;
    std::vector<Component*> components_;
    std::vector<Component*> notified_; // both directions of every free-notification link
    std::string name_;
    bool destroying_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace penta
