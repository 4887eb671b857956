#pragma once
// The wrap of an edited object over a scene, independent of the host.

class BScene;

class BWrap {
public:
    explicit BWrap(BScene* scene) : m_scene(scene) {}
    BWrap(const BWrap&) = delete;
    BWrap& operator=(const BWrap&) = delete;
    virtual ~BWrap() = default;

    BScene* Scene() const { return m_scene; }
    void SetScene(BScene* scene) { m_scene = scene; }
    virtual bool IsValidGeom() const { return false; }

private:
    BScene* m_scene;  // not owned
};
