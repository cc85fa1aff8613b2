#pragma once
// Components, ownership and events of the window library stand-in.
#include <functional>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// Owns its components, keeps them in creation order (the handlers tell the
// active tab by a component's position in its owner's list) and destroys them
// in reverse order.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* GetOwner() const { return Owner; }
    int GetComponentCount() const { return static_cast<int>(Components.size()); }
    TComponent* GetComponent(int index) const;
    int GetComponentIndex() const;  // position in the owner's list, -1 without owner

    std::string Name;

protected:
    // Destroys the owned components, last created first. A control calls this
    // before it drops its widget, so that children go while their parent lives.
    void DestroyComponents();

    TComponent* Owner = nullptr;

private:
    std::vector<TComponent*> Components;
};
