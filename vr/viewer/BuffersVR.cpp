// The mesh blocks, heads and draw commands: placing what a payload brings and
// recording its copies to the device once per frame.

#include "vr/viewer/BuffersVR.h"

#include <cstring>
#include <exception>
#include <iostream>

namespace {

// Integer division drops the remainder: 300 with m 256 gives 555 / 256 * 256 = 512, while an exact
// multiple stays as it is. m must not be zero.
uint64_t RoundUp(uint64_t v, uint64_t m) {
    return (v + m - 1) / m * m;
}

}  // namespace

// Looks at the same ranges as Allocate, so a true answer holds for an Allocate of the same size
// that follows directly. One range must hold the whole request; free ranges are not added
// together.
bool MeshBuffer::HasRoom(uint64_t bytes) const {
    for (const FreeRange& r : freeList)
        if (r.size >= bytes)
            return true;
    const uint64_t size = pair.host.Size();
    // Testing endOffset first keeps the unsigned subtraction from wrapping round.
    return endOffset <= size && bytes <= size - endOffset;
}

uint32_t MeshBuffer::Allocate(uint32_t bytes) {
    for (int i = 0; i < freeList.Count(); ++i) {
        FreeRange& r = freeList[i];
        if (r.size < bytes)
            continue;
        // Read before the range is deleted or moved, since r refers to the list's own element.
        const uint32_t at = r.offset;
        // An exact fit removes the range, so no empty one stays behind. Otherwise the front is
        // handed out: offset 512, size 1024 and a request for 256 return 512 and leave offset 768,
        // size 768.
        if (r.size == bytes) {
            freeList.Delete(i);
        } else {
            r.offset += bytes;
            r.size -= bytes;
        }
        return at;
    }
    // Offsets are kept in 32 bits, so the storage has to stay within 4 GiB; the default capacity
    // does.
    const uint32_t at = uint32_t(endOffset);
    endOffset += bytes;
    return at;
}

bool MeshBuffer::Upload(MeshHead& head, const SceneBlock& block, uint64_t lineCount, uint64_t triCount,
                        const float matrix[16]) {
    // Whole 256-byte units keep the end offset a multiple of 256, which the head's 16-byte and
    // 32-byte indices rely on.
    const uint64_t aligned = RoundUp(block.bytes, sizeof(ObjMeshBlock256));
    // Checked before the narrowing casts below, because Allocate and head.blockSize take 32 bits.
    if (aligned > 0xFFFFFFFFull || !HasRoom(aligned)) {
        std::cerr << "\u274C Mesh storage full: an object of " << block.bytes << " bytes was skipped.\n";
        return false;
    }
    const uint32_t offset = Allocate(uint32_t(aligned));
    pair.host.Upload(block.units.Data(), block.bytes, offset);
    // One more block waits for its device copy. CopyHostToLocal takes one off per head, so each
    // count here needs its head to reach the pending list.
    ++uploadCount;
    std::memcpy(head.matrix, matrix, sizeof head.matrix);
    for (int k = 0; k < 4; ++k) {
        head.low[k] = -1;
        head.high[k] = 1;
    }
    // The block holds lines, then triangles, then colours, and each start is an index in its own
    // element size. Offset 256 with lineCount 4 and triCount 3 gives lineFirst 16, triFirst (256 +
    // 64) / 32 = 10 and colorFirst (256 + 64 + 96) / 4 = 104.
    head.lineFirst = uint32_t(offset / 16);
    head.triFirst = uint32_t((offset + 16 * lineCount) / 32);
    head.colorFirst = uint32_t((offset + 16 * lineCount + 32 * triCount) / 4);
    head.zero0 = 0;
    head.blockSize = uint32_t(aligned);
    head.lineCount = uint32_t(lineCount);
    head.triCount = uint32_t(triCount);
    head.zero1 = 0;
    return true;
}

void MeshBuffer::CopyHostToLocal(VkCommandBuffer cmd, const MeshHead& head) {
    if (uploadCount == 0)
        return;
    // Turns the index back into the byte offset, the same in both buffers, so the head's indices
    // hold on the device too.
    const uint64_t at = uint64_t(head.lineFirst) * 16;
    pair.host.CopyTo(pair.local, cmd, head.blockSize, at, at);
    --uploadCount;
}

void HeadBuffer::Add(const DynamicArray<MeshHead>& heads) {
    // Grown by what they hold, so that many small payloads stay linear.
    for (const MeshHead& h : heads) {
        all.Add(h, all.Count() + heads.Count());
        pending.Add(h, pending.Count() + heads.Count());
    }
    pair.host.Upload(all.Data(), RoundUp(uint64_t(all.Count()) * sizeof(MeshHead), 16), 0);
}

void HeadBuffer::CopyHostToLocal(VkCommandBuffer cmd) {
    if (pending.Count() == 0) {
        std::cerr << "\u274C HeadBuffer::CopyHostToLocal() : No uploads to copy!\n";
        return;
    }
    // Copies the heads from the first one on; pending only tells that something is new.
    pair.host.CopyTo(pair.local, cmd, uint64_t(all.Count()) * sizeof(MeshHead), 0, 0);
    pending.Reset();
}

BuffersVR::BuffersVR(const DeviceVR& device, const BuffersVRCapacity& capacity)
    : mesh(device, capacity.meshUnits),
      m_head_buff(device, capacity.heads),
      lineCommands{
          BufferPair<VkDrawIndirectCommand>(device, capacity.commands * sizeof(VkDrawIndirectCommand)),
          BufferPair<VkDrawIndirectCommand>(device, capacity.commands * sizeof(VkDrawIndirectCommand)),
          BufferPair<VkDrawIndirectCommand>(device, capacity.commands * sizeof(VkDrawIndirectCommand))},
      triCommands{
          BufferPair<VkDrawIndirectCommand>(device, capacity.commands * sizeof(VkDrawIndirectCommand)),
          BufferPair<VkDrawIndirectCommand>(device, capacity.commands * sizeof(VkDrawIndirectCommand)),
          BufferPair<VkDrawIndirectCommand>(device, capacity.commands * sizeof(VkDrawIndirectCommand))},
      commandCapacity(capacity.commands) {}

bool BuffersVR::IsValid() const {
    bool ok = mesh.pair.IsCreated() && m_head_buff.pair.IsCreated();
    for (int i = 0; i < 3; ++i)
        ok = ok && lineCommands[i].IsCreated() && triCommands[i].IsCreated();
    return ok;
}

void BuffersVR::AddObject(const SceneObjectView& obj) {
    // Every object needs a head and one command of each list.
    const uint64_t objects = uint64_t(m_head_buff.all.Count()) + uint64_t(m_newHeads.Count());
    // Counts the heads of the current payload as well, which join the full list only once parsing
    // ends.
    if (objects >= m_head_buff.capacity || objects >= commandCapacity) {
        std::cerr << "\u274C The viewer holds " << objects << " objects, its most: an object was skipped.\n";
        return;
    }
    if (!CopySceneBlock(m_block, obj, std::cerr))
        return;
    MeshHead head{};
    try {
        if (!mesh.Upload(head, m_block, obj.lineCount, obj.triCount, obj.matrix))
            return;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return;
    }
    // Reached only after the block was placed, so a skipped object leaves no head behind.
    m_newHeads.Add(head, m_newHeads.Count() + 16);
}

void BuffersVR::ReceivePayload(const uint8_t* view, uint64_t length) {
    std::lock_guard<std::mutex> lock(mutex);
    // Heads of the previous payload are already in the full list; left here, they would be counted
    // and added twice.
    m_newHeads.Reset();
    if (!IsValid())
        return;
    // This object is the sink, so AddObject runs with the mutex held and gathers the heads in
    // m_newHeads.
    ParseScenePayload(view, length, *this, std::cerr);
    if (m_newHeads.Count() == 0)
        return;
    try {
        m_head_buff.Add(m_newHeads);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
    }
}

void BuffersVR::UploadCommands(BufferPair<VkDrawIndirectCommand>& pair, VkCommandBuffer cmd,
                               const DynamicArray<VkDrawIndirectCommand>& commands) {
    const uint64_t bytes = RoundUp(uint64_t(commands.Count()) * sizeof(VkDrawIndirectCommand), 16);
    pair.host.Upload(commands.Data(), bytes, 0);
    pair.host.CopyTo(pair.local, cmd, bytes, 0, 0);
}

bool BuffersVR::RecordUploads(VkCommandBuffer cmd) {
    // A frame does not wait for a payload being parsed; what is pending stays so for a later call.
    std::unique_lock<std::mutex> lock(mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    // Blocks and heads arrive together, so one side waiting without the other means that they no
    // longer match.
    if (mesh.IsUploadDirty() != m_head_buff.IsUploadDirty()) {
        std::cerr << "\u274C Dirty state mismatch between mesh and head buffers.\n";
        return false;
    }
    if (!mesh.IsUploadDirty())
        return false;
    try {
        for (const MeshHead& h : m_head_buff.pending)
            mesh.CopyHostToLocal(cmd, h);
        m_head_buff.CopyHostToLocal(cmd);
        const DynamicArray<MeshHead>& all = m_head_buff.all;
        // The command lists are rebuilt for all objects, with command i belonging to head i.
        m_lineList.ReAlloc(all.Count());
        m_triList.ReAlloc(all.Count());
        for (int i = 0; i < all.Count(); ++i) {
            // Vertex count, one instance, first vertex, first instance 0. The first vertex is the
            // head's index, so the block's place needs no separate binding offset.
            m_lineList[i] = VkDrawIndirectCommand{all[i].lineCount, 1, all[i].lineFirst, 0};
            m_triList[i] = VkDrawIndirectCommand{all[i].triCount, 1, all[i].triFirst, 0};
        }
        for (int k = 0; k < 3; ++k) {
            UploadCommands(lineCommands[k], cmd, m_lineList);
            UploadCommands(triCommands[k], cmd, m_triList);
        }
        // Set last, so an exception on the way leaves the previous count in force.
        commandCount = uint32_t(all.Count());
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return false;
    }
    return true;
}
