#pragma once
// The viewer's scene data on the GPU, in buffers made once at full size: the
// mesh blocks of every object (MeshBuffer), their heads (HeadBuffer) and the
// indirect draw commands, each a host staging buffer and a local one. The
// compute thread parses payloads into the host buffers (ReceivePayload, under
// the buffers' mutex); the render thread, once per frame, records the copies
// to the local buffers and rebuilds the commands (RecordUploads, which only
// tries the mutex). Objects only accumulate.
//
// A record beyond a capacity (mesh storage, heads, objects that can be
// drawn) is told and skipped; the viewer goes on.

#include <cstdint>
#include <mutex>

#include "bridge/ScenePayload.h"
#include "foundation/DynamicArray.h"
#include "vr/viewer/MeshHead.h"
#include "vr/viewer/StorageBuffer.h"

// The capacities; the defaults are the viewer's, a start option may lower
// them (the CPU device's memory is smaller).
struct BuffersVRCapacity {
    uint64_t meshUnits = 10485760;  // ObjMeshBlock256 units: 2,684,354,560 bytes
    uint64_t heads = 2560000;       // 327,680,000 bytes
    uint64_t commands = 320000;     // per list: the objects that can be drawn
};

template <>
inline constexpr VkBufferUsageFlags kLocalExtraUsage<ObjMeshBlock256> = VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
template <>
inline constexpr VkBufferUsageFlags kLocalExtraUsage<VkDrawIndirectCommand> =
    VK_BUFFER_USAGE_INDIRECT_BUFFER_BIT;

class MeshBuffer {
public:
    MeshBuffer(const DeviceVR& device, uint64_t units) : pair(device, units * sizeof(ObjMeshBlock256)) {}

    // Places a block of bytes at an aligned offset of the host buffer and
    // fills the head; false, told, when the storage cannot hold it.
    bool Upload(MeshHead& head, const SceneBlock& block, uint64_t lineCount, uint64_t triCount,
                const float matrix[16]);
    // The first free range of at least bytes (shrunk or removed), else the
    // end, advanced. The caller has checked the end's room.
    uint32_t Allocate(uint32_t bytes);
    // Records the copy of one head's block to the local buffer.
    void CopyHostToLocal(VkCommandBuffer cmd, const MeshHead& head);
    bool IsUploadDirty() const { return uploadCount != 0; }
    // Whether bytes more fit, in a free range or at the end.
    bool HasRoom(uint64_t bytes) const;

    struct FreeRange {
        uint32_t offset;
        uint32_t size;
    };

    BufferPair<ObjMeshBlock256> pair;
    uint32_t uploadCount = 0;
    DynamicArray<FreeRange> freeList;  // nothing puts ranges here yet
    uint64_t endOffset = 0;
};

class HeadBuffer {
public:
    HeadBuffer(const DeviceVR& device, uint64_t heads)
        : pair(device, heads * sizeof(MeshHead)), capacity(heads) {}

    // Appends to all and pending heads, then uploads all heads.
    void Add(const DynamicArray<MeshHead>& heads);
    void CopyHostToLocal(VkCommandBuffer cmd);
    bool IsUploadDirty() const { return pending.Count() != 0; }

    BufferPair<MeshHead> pair;
    uint64_t capacity;
    DynamicArray<MeshHead> all;
    DynamicArray<MeshHead> pending;
};

class BuffersVR : private SceneObjectSink {
public:
    explicit BuffersVR(const DeviceVR& device, const BuffersVRCapacity& capacity = BuffersVRCapacity());
    BuffersVR(const BuffersVR&) = delete;
    BuffersVR& operator=(const BuffersVR&) = delete;
    ~BuffersVR() override = default;

    // Every buffer was made.
    bool IsValid() const;
    // Parses one payload into the host buffers, holding the mutex.
    void ReceivePayload(const uint8_t* view, uint64_t length);
    // Once per frame: the copies of what came since the last frame and the
    // rebuilt commands; false when nothing was recorded (the mutex held, or
    // nothing new).
    bool RecordUploads(VkCommandBuffer cmd);
    uint32_t CommandCount() const { return commandCount; }

    MeshBuffer mesh;
    HeadBuffer m_head_buff;
    std::mutex mutex;
    BufferPair<VkDrawIndirectCommand> lineCommands[3];
    BufferPair<VkDrawIndirectCommand> triCommands[3];
    uint64_t commandCapacity;
    uint32_t commandCount = 0;

private:
    void AddObject(const SceneObjectView& obj) override;
    static void UploadCommands(BufferPair<VkDrawIndirectCommand>& pair, VkCommandBuffer cmd,
                               const DynamicArray<VkDrawIndirectCommand>& commands);

    SceneBlock m_block;                 // reused from record to record
    DynamicArray<MeshHead> m_newHeads;  // of the payload being read
    DynamicArray<VkDrawIndirectCommand> m_lineList, m_triList;
};
