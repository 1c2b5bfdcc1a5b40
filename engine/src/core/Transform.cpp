#include "engine/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "core/ChangedTransforms.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Engine {

Transform::~Transform() {
    if (listedAt_) ChangedTransforms::Forget(*this);
}

inline void Transform::Mark(unsigned char what) {
    if (what & kTurned) {
        turned_ = rotationDirty_ = true;
        ++basisVersion_;
    }
    if (what & kMoved) moved_ = true;
    inverseDirty_ = true;
    ++worldVersion_;
    if (watchers_ && !listedAt_) ChangedTransforms::List(*this);
    fresh_ |= what;
}

void Transform::Unfresh() const {
    fresh_ = 0;
    // Every fresh childrenFresh_ above holds this one's: the walk up stops at the first
    // ancestor without.
    for (Transform* a = parent_; a && a->childrenFresh_; a = a->parent_)
        a->childrenFresh_ = 0;
}

// A new transform below is fresh for nothing.
void Transform::ChildrenChanged() {
    for (Transform* a = this; a && a->childrenFresh_; a = a->parent_)
        a->childrenFresh_ = 0;
}

void Transform::Changed(unsigned char what) {
    Mark(what);
    MarkBelow(what);
}

// The children's mark for this one's: a parent's move moves its children without turning
// them; its turn turns and moves them. Nothing to walk while all below are fresh for it.
inline void Transform::MarkBelow(unsigned char what) {
    const unsigned char below = (what & kTurned) ? kTurned | kMoved : kMoved;
    if (!children_.empty() && (childrenFresh_ & below) != below) MarkChildren(below);
}

// Out of line, so that the walk down stays one plain loop per level.
[[gnu::noinline]] void Transform::MarkChildren(unsigned char below) {
    for (Transform* c : children_) {
        if ((c->fresh_ & below) != below) c->Mark(below);
        if (!c->children_.empty() && (c->childrenFresh_ & below) != below) c->MarkChildren(below);
    }
    childrenFresh_ |= below;
}

// `underIdentity`: no parent, or one whose made matrix is the identity.
inline void Transform::SetLocal(Vec3 p, bool underIdentity) {
    localPosition_ = p;
    // With its axes made, under nothing that changes the world, the translation is the
    // local position itself: written now, as Place would write it, it is left to nobody to
    // make.
    if (!turned_ && underIdentity) {
        localToWorld_.m[3][0] = p.x;
        localToWorld_.m[3][1] = p.y;
        localToWorld_.m[3][2] = p.z;
        moved_ = false;
        Seen();
        if (identity_) identity_ = p == Vec3{};
        Mark(0);
        MarkBelow(kMoved);
        return;
    }
    Changed(kMoved);
}
void Transform::SetLocalPosition(Vec3 p) {
    SetLocal(p, !parent_ || (!parent_->turned_ && !parent_->moved_ && parent_->identity_));
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    spins_ = 0;
    Changed(kTurned);
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Changed(kTurned);
}

void Transform::Place() const {
    // Under a parent that leaves the world as it is (a grouping object), the local matrix
    // is the world matrix. The translation column of parent * local is the parent's matrix
    // applied to the local position, term for term.
    const bool underIdentity = !parent_ || (parent_->LocalToWorld(), parent_->identity_);
    const Vec3 t =
        underIdentity ? localPosition_ : parent_->localToWorld_.MultiplyPoint(localPosition_);
    localToWorld_.m[3][0] = t.x;
    localToWorld_.m[3][1] = t.y;
    localToWorld_.m[3][2] = t.z;
    moved_ = false;
    Seen();
    // A move can only end the identity here: no is always safe (the identity only spares
    // work), and the next making of the axes finds a yes again.
    identity_ = identity_ && !turned_ && underIdentity && localPosition_ == Vec3{};
}

void Transform::Recompute() const {
    const bool underIdentity = !parent_ || (parent_->LocalToWorld(), parent_->identity_);
    if (turned_) {
        Spun();
        const Quaternion& r = localRotation_;
        localIdentity_ =
            r.x == 0 && r.y == 0 && r.z == 0 && r.w == 1 && localScale_ == Vec3{1, 1, 1};
        if (underIdentity)
            localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        else if (localIdentity_)
            Carry(parent_->localToWorld_);
        else
            localToWorld_ = parent_->localToWorld_ *
                            Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        ownAxes_ = underIdentity;
        turned_ = moved_ = false;
        Seen();
    } else if (moved_) {
        Place();
    }
    identity_ = underIdentity && localIdentity_ && localPosition_ == Vec3{};
}

// The parent's matrix times a local one that only moves: the full product's own sums with
// their terms of zero left out, each leading zero kept, as it turns a -0 into 0.
void Transform::Carry(const Matrix4x4& p) const {
    Matrix4x4& m = localToWorld_;
    const Vec3 t = localPosition_;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col)
            m.m[col][row] = 0.0f + p.m[col][row];
        m.m[3][row] =
            0.0f + p.m[0][row] * t.x + p.m[1][row] * t.y + p.m[2][row] * t.z + p.m[3][row];
    }
}

const Matrix4x4& Transform::WorldToLocal() const {
    if (inverseDirty_) {
        worldToLocal_ = LocalToWorld().InverseAffine();
        inverseDirty_ = false;
        Seen();
    }
    return worldToLocal_;
}

void Transform::SetPosition(Vec3 p) {
    if (!parent_ || (parent_->LocalToWorld(), parent_->identity_)) return SetLocal(p, true);
    SetLocal(parent_->InverseTransformPoint(p), false);
}

Quaternion Transform::MakeRotation() const {
    Spun();
    worldRotation_ = parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
    rotationDirty_ = false;
    Seen();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s = Vec3::Scale(s, p->localScale_);
    return s;
}

void Transform::Rotate(Vec3 eulerDegrees) {
    // A spin turns by the same angles frame after frame: their rotation is made once.
    if (!(eulerDegrees == spinDegrees_)) {
        Spun();
        spin_ = Quaternion::Euler(eulerDegrees);
        spinDegrees_ = eulerDegrees;
    }
    ++spins_;
    // Marked turned already, and nothing has looked since: only those below may need it.
    if (fresh_ & kTurned) return MarkBelow(kTurned);
    Changed(kTurned);
}

// Each counted turn as Rotate made it at once: the same product, normalised, in order.
void Transform::Spin() const {
    for (; spins_; --spins_)
        localRotation_ = (localRotation_ * spin_).Normalized();
}

void Transform::LookAt(Vec3 worldPoint) {
    Vec3 f = (worldPoint - Position()).Normalized();
    if (f.SqrLength() < 1e-10f) return;
    float yaw = std::atan2(f.x, f.z) * kRad2Deg;
    float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRad2Deg;
    SetRotation(Quaternion::Euler(pitch, yaw, 0));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->GetGameObject().Name() == head) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::AddChild(Transform& child) {
    // Room for a few more than it has: what is put under an object for a while (a cage over a
    // caught unit) then takes nothing from the heap.
    if (children_.size() == children_.capacity())
        children_.reserve(std::max<size_t>(kChildRoom, 2 * children_.size()));
    children_.push_back(&child);
    ChildrenChanged();
}

void Transform::DetachFromParent() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parent_ = nullptr;
    } else {
        auto& roots = GetGameObject().GetScene().roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), &GetGameObject()), roots.end());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) throw std::logic_error("SetParent would make a cycle");
    Spun();
    Vec3 wp = Position();
    Quaternion wr = Rotation();
    Vec3 ws = LossyScale();
    GameObject& go = GetGameObject();
    DetachFromParent();
    if (parent) {
        Scene& target = parent->GetGameObject().GetScene();
        if (&target != &go.GetScene()) go.GetScene().MoveHierarchy(go, target);
        parent_ = parent;
        parent->AddChild(*this);
    } else {
        go.GetScene().roots_.push_back(&go);
    }
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = (parent_->Rotation().Inverse() * wr).Normalized();
            Vec3 ps = parent_->LossyScale();
            localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                           ps.z != 0 ? ws.z / ps.z : 0};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    Changed(kMoved | kTurned);
    go.RefreshActivation();
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        const auto& list = parent_->children_;
        auto it = std::find(list.begin(), list.end(), this);
        return int(it - list.begin());
    }
    const auto& roots = GetGameObject().GetScene().RootObjects();
    auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
    return int(it - roots.begin());
}

template <class T>
static void MoveTo(std::vector<T>& list, T item, int index) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
    if (parent_)
        MoveTo(parent_->children_, this, index);
    else
        MoveTo(GetGameObject().GetScene().roots_, &GetGameObject(), index);
}

}  // namespace Engine
