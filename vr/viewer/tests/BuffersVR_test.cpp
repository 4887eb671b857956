// The viewer's GPU buffers on the CPU device: creation, the block layout and
// heads of received records, capacities, and the per-frame uploads.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vr/viewer/BuffersVR.h"
#include "vr/viewer/tests/BuffersVRTest.h"
#include "vr/viewer/tests/ViewerTestDevice.h"

namespace BuffersVRTest {

using namespace buffertest;

// Small capacities: the CPU device's memory is not the headset machine's.
BuffersVRCapacity Small(uint64_t units = 64, uint64_t heads = 16, uint64_t commands = 16) {
    // meshUnits counts units of 256 bytes, so the default of 64 is 16 KiB of mesh; heads and
    // commands count entries. Each test lowers the one limit it wants to hit.
    BuffersVRCapacity c;
    c.meshUnits = units;
    c.heads = heads;
    c.commands = commands;
    return c;
}

// A command buffer to record into, freed with its pool.
class Recorder {
public:
    // The command buffer is already recording when the constructor returns, so cmd can be passed
    // straight to the upload calls.
    explicit Recorder(const DeviceVR& d) : m_d(d) {
        VkCommandPoolCreateInfo info{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
        info.queueFamilyIndex = d.QueueFamily();
        vkCreateCommandPool(d.Device(), &info, nullptr, &m_pool);
        VkCommandBufferAllocateInfo a{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
        a.commandPool = m_pool;
        a.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        a.commandBufferCount = 1;
        vkAllocateCommandBuffers(d.Device(), &a, &cmd);
        VkCommandBufferBeginInfo b{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
        vkBeginCommandBuffer(cmd, &b);
    }
    // Submits what was recorded and waits, because a pool may not be destroyed while its command
    // buffer is pending. The copies name the buffers under test, so a Recorder has to be declared
    // after them: it is then destroyed first, while they still exist.
    ~Recorder() {
        vkEndCommandBuffer(cmd);
        VkSubmitInfo s{VK_STRUCTURE_TYPE_SUBMIT_INFO};
        s.commandBufferCount = 1;
        s.pCommandBuffers = &cmd;
        vkQueueSubmit(m_d.Queue(), 1, &s, VK_NULL_HANDLE);
        vkQueueWaitIdle(m_d.Queue());
        vkDestroyCommandPool(m_d.Device(), m_pool, nullptr);
    }
    VkCommandBuffer cmd = VK_NULL_HANDLE;

private:
    const DeviceVR& m_d;
    VkCommandPool m_pool = VK_NULL_HANDLE;
};

using StorageBuffers = DeviceSuite;

// A refused Create must leave the existing buffer as it was, which the handle and size compared at
// the end show.
TEST_F(StorageBuffers, AnUnknownTypeMakesNothingAndASecondCreateIsRefused) {
    StorageBuffer<MeshHead> none(Device(), StorageBufferType(2), 1024);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.Buffer(), VkBuffer(VK_NULL_HANDLE));
    StorageBuffer<MeshHead> host(Device(), StorageBufferType::host, 1024);
    ASSERT_EQ(host.Size(), 1024u);
    const VkBuffer first = host.Buffer();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(host.Create(2048, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT));
    // The buffer exists here too, yet the message is about the size, so the size is checked before
    // the existing buffer.
    EXPECT_FALSE(host.Create(0, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\u274C Failed to create buffer! Buffer already created!\n\u274C Failed to create buffer! Size "
              "is 0!\n");
    EXPECT_EQ(host.Buffer(), first);
    EXPECT_EQ(host.Size(), 1024u);
}

// The bound is inclusive: 16 bytes at 240 end exactly at 256 and pass, while at 241 they would end
// at 257 and throw.
TEST_F(StorageBuffers, UploadsAndCopiesOutsideTheBufferThrow) {
    BufferPair<MeshHead> pair(Device(), 256);
    const uint8_t bytes[16] = {};
    EXPECT_NO_THROW(pair.host.Upload(bytes, 16, 240));
    try {
        pair.host.Upload(bytes, 16, 241);
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "\u274C Buffer size is too small to upload the data!");
    }
    Recorder r(Device());
    try {
        // 200 + 100 = 300 is more than the 256 bytes of either buffer.
        pair.host.CopyTo(pair.local, r.cmd, 200, 100, 0);
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "\u274C Chunk size and offsets exceed buffer sizes!");
    }
}

// The -2 in the message is VK_ERROR_OUT_OF_DEVICE_MEMORY. After the failure Size() must be 0, as
// for a buffer never made. The text is compared up to "at", so the place that follows it may
// change.
TEST_F(StorageBuffers, MoreThanTheHeapHoldsFailsAsAnAllocation) {
    testing::internal::CaptureStdout();
    // 3 GiB; the cast comes before the shift because 3 << 30 does not fit an int.
    StorageBuffer<ObjMeshBlock256> huge(Device(), StorageBufferType::local, uint64_t(3) << 30);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(huge.Size(), 0u);
    EXPECT_NE(out.find("\u274C Vulkan Error: -2 - \u274C Failed to allocate buffer memory! at "),
              std::string::npos)
        << out;
    // The default capacities on the CPU device: told, never a crash.
    testing::internal::CaptureStdout();
    BuffersVR full(Device());
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(full.IsValid());
}

using Buffers = DeviceSuite;

// Sizes are rounded up to whole units and placed end to end: 1 byte takes 256, 256 bytes take 256
// and 257 bytes take 512, so the blocks start at 0, 256 and 512 and endOffset is 1024. lineFirst
// counts 16-byte line vertices, not bytes.
TEST_F(Buffers, BlocksAreAlignedTo256BytesFromOffset0) {
    MeshBuffer mesh(Device(), 8);
    const float m[16] = {};
    SceneBlock block;
    block.units.ReAlloc(1);
    MeshHead a{}, b{}, c{};
    block.bytes = 1;
    ASSERT_TRUE(mesh.Upload(a, block, 0, 0, m));
    block.bytes = 256;
    ASSERT_TRUE(mesh.Upload(b, block, 16, 0, m));
    block.bytes = 257;
    // 257 bytes need a second unit of 256 in the block.
    block.units.ReAlloc(2);
    ASSERT_TRUE(mesh.Upload(c, block, 0, 0, m));
    EXPECT_EQ(a.lineFirst, 0u);
    EXPECT_EQ(a.blockSize, 256u);
    EXPECT_EQ(b.lineFirst, 256u / 16);
    EXPECT_EQ(b.blockSize, 256u);
    EXPECT_EQ(c.lineFirst, 512u / 16);
    EXPECT_EQ(c.blockSize, 512u);
    EXPECT_EQ(mesh.endOffset, 1024u);
    EXPECT_EQ(mesh.uploadCount, 3u);
    // A free range is taken first, first fit.
    mesh.freeList.Add(MeshBuffer::FreeRange{4096, 256}, 2);
    mesh.freeList.Add(MeshBuffer::FreeRange{8192, 1024}, 2);
    // The range at 4096 has 256 bytes, too few for 512, so the next one is cut from its front:
    // 8192 + 512 = 8704 is where its rest begins. The following request for 256 uses up the range
    // at 4096, whose entry then goes, leaving one.
    EXPECT_EQ(mesh.Allocate(512), 8192u);
    EXPECT_EQ(mesh.freeList[1].offset, 8704u);
    EXPECT_EQ(mesh.Allocate(256), 4096u);
    EXPECT_EQ(mesh.freeList.Count(), 1);
}

// A block holds the lines, then the triangles, then the colours, and each first index counts in
// its own element size: 16, 32 and 4 bytes. For the first record the triangles start at 96 / 32 =
// 3 and the colours at 288 / 4 = 72; the second record starts after the rounded block, at 512 / 16
// = 32.
TEST_F(Buffers, ARecordBecomesOneBlockAndOneHead) {
    BuffersVR buffers(Device(), Small());
    ASSERT_TRUE(buffers.IsValid());
    AddObjLowSC first, second;
    // One changed element shows that the matrix is taken from the record; element 0 keeps its 1.
    first.matrix[10] = -1;
    FillRecord(first, 3, 2);  // 6 lines, 6 triangle vertices, 2 colours
    FillRecord(second, 1, 1);
    std::vector<uint8_t> p;
    Append(p, first);
    Append(p, second);
    buffers.ReceivePayload(p.data(), p.size());
    const DynamicArray<MeshHead>& heads = buffers.m_head_buff.all;
    ASSERT_EQ(heads.Count(), 2);
    const MeshHead& h = heads[0];
    EXPECT_EQ(h.matrix[10], -1.0f);
    EXPECT_EQ(h.matrix[0], 1.0f);
    for (int k = 0; k < 4; ++k) {
        // low and high are -1 and 1 although the first record's line vertices run to x = 5, so
        // they are not computed from the vertices.
        EXPECT_EQ(h.low[k], -1.0f);
        EXPECT_EQ(h.high[k], 1.0f);
    }
    // 96 + 192 + 8 = 296 bytes: two units.
    EXPECT_EQ(h.blockSize, 512u);
    EXPECT_EQ(h.lineCount, 6u);
    EXPECT_EQ(h.triCount, 6u);
    EXPECT_EQ(h.lineFirst, 0u);
    EXPECT_EQ(h.triFirst, 96u / 32);
    EXPECT_EQ(h.colorFirst, (96u + 192u) / 4);
    EXPECT_EQ(h.zero0 | h.zero1, 0u);
    EXPECT_EQ(heads[1].lineFirst, 512u / 16);
    EXPECT_EQ(buffers.m_head_buff.pending.Count(), 2);
}

// The head is kept, so it still counts as one command and RecordUploads has something to do; the
// mesh takes no space. Vulkan does not allow a copy region of size 0, so the mesh copy has to be
// left out.
TEST_F(Buffers, AnEmptyRecordAddsAHeadThatDrawsNothing) {
    BuffersVR buffers(Device(), Small());
    AddObjLowSC empty;
    std::vector<uint8_t> p;
    Append(p, empty);
    ASSERT_EQ(p.size(), 96u);
    buffers.ReceivePayload(p.data(), p.size());
    ASSERT_EQ(buffers.m_head_buff.all.Count(), 1);
    EXPECT_EQ(buffers.m_head_buff.all[0].blockSize, 0u);
    EXPECT_EQ(buffers.m_head_buff.all[0].lineCount, 0u);
    Recorder r(Device());
    EXPECT_TRUE(buffers.RecordUploads(r.cmd));  // records no copy of 0 bytes
    EXPECT_EQ(buffers.CommandCount(), 1u);
}

// After an unknown type the parser moves on by the 4 bytes of the type alone and reads the next 4
// as a type again. Here these begin a whole record, which must still arrive.
TEST_F(Buffers, AnUnknownTypeIsToldOnceAndTheRecordAdded) {
    BuffersVR buffers(Device(), Small());
    std::vector<uint8_t> p(4);
    const uint32_t seven = 7;
    std::memcpy(p.data(), &seven, 4);
    const std::vector<uint8_t> rec = Payload(1, 1);
    p.insert(p.end(), rec.begin(), rec.end());
    testing::internal::CaptureStderr();
    buffers.ReceivePayload(p.data(), p.size());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\u274C Unknown command type: 7\n");
    EXPECT_EQ(buffers.m_head_buff.all.Count(), 1);
}

// One triangle needs 3 * 32 = 96 bytes from 120 on, but the cut at 130 leaves 10. Neither a head
// nor a mesh upload may remain from the part already read, or the two would no longer match.
TEST_F(Buffers, ARecordCutInItsTrianglesAddsNothingAndTellsTheOffsetAfterT) {
    BuffersVR buffers(Device(), Small());
    const std::vector<uint8_t> p = Payload(1, 1);  // T at 80 + 32: triangles from 120
    testing::internal::CaptureStderr();
    buffers.ReceivePayload(p.data(), 130);
    // Parsing goes on from there: what follows is read as commands.
    const std::string said = testing::internal::GetCapturedStderr();
    // Just the first line is compared, since further messages depend on how the remaining bytes
    // read as types.
    EXPECT_EQ(said.substr(0, said.find('\n') + 1), "\u274C Deserialization failed at offset: 120\n");
    EXPECT_EQ(buffers.m_head_buff.all.Count(), 0);
    EXPECT_FALSE(buffers.mesh.IsUploadDirty());
}

// A record that does not fit is dropped whole, and those before it stay. The message gives the
// size before rounding, 296, although the object would take 512.
TEST_F(Buffers, RecordsBeyondTheCapacitiesAreToldAndSkipped) {
    // Two units of mesh: one object of 296 bytes fills them.
    BuffersVR mesh(Device(), Small(2, 16, 16));
    std::vector<uint8_t> p = Payload(3, 2);
    const std::vector<uint8_t> again = p;
    p.insert(p.end(), again.begin(), again.end());
    testing::internal::CaptureStderr();
    mesh.ReceivePayload(p.data(), p.size());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Mesh storage full: an object of 296 bytes"),
              std::string::npos);
    EXPECT_EQ(mesh.m_head_buff.all.Count(), 1);
    // One command each: the second object could not be drawn.
    BuffersVR cmds(Device(), Small(64, 16, 1));
    testing::internal::CaptureStderr();
    cmds.ReceivePayload(p.data(), p.size());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("an object was skipped"), std::string::npos);
    EXPECT_EQ(cmds.m_head_buff.all.Count(), 1);
}

// Uploads pile up until a frame records them: both counts go back to zero together, while
// CommandCount keeps the total of objects to draw.
TEST_F(Buffers, TwoPayloadsBetweenFramesUploadInOneFrame) {
    BuffersVR buffers(Device(), Small());
    const std::vector<uint8_t> a = Payload(2, 1), b = Payload(1, 3);
    buffers.ReceivePayload(a.data(), a.size());
    buffers.ReceivePayload(b.data(), b.size());
    EXPECT_EQ(buffers.mesh.uploadCount, 2u);
    {
        // The scope ends the first Recorder, so its copies have finished before the next one
        // starts.
        Recorder r(Device());
        EXPECT_TRUE(buffers.RecordUploads(r.cmd));
    }
    EXPECT_EQ(buffers.CommandCount(), 2u);
    EXPECT_EQ(buffers.mesh.uploadCount, 0u);
    EXPECT_EQ(buffers.m_head_buff.pending.Count(), 0);
    // Nothing new: nothing recorded, the count stays.
    Recorder r(Device());
    EXPECT_FALSE(buffers.RecordUploads(r.cmd));
    EXPECT_EQ(buffers.CommandCount(), 2u);
    testing::internal::CaptureStderr();
    // Called directly, past the check in RecordUploads that would have returned early.
    buffers.m_head_buff.CopyHostToLocal(r.cmd);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\u274C HeadBuffer::CopyHostToLocal() : No uploads to copy!\n");
}

// A frame does not wait for a receiver that holds the mutex; it records nothing and returns false,
// and the upload stays pending for a later frame. The inner scope gives the mutex back before the
// second call.
TEST_F(Buffers, AFrameTriesTheMutexAndAMismatchUploadsNothing) {
    BuffersVR buffers(Device(), Small());
    const std::vector<uint8_t> a = Payload(1, 1);
    buffers.ReceivePayload(a.data(), a.size());
    Recorder r(Device());
    {
        std::lock_guard<std::mutex> held(buffers.mutex);
        EXPECT_FALSE(buffers.RecordUploads(r.cmd));
    }
    // The head is still pending while the mesh now counts no upload. Drawing such a head could
    // show a block never copied, so neither side is recorded and CommandCount stays 0.
    buffers.mesh.uploadCount = 0;  // as if the two had parted
    testing::internal::CaptureStderr();
    EXPECT_FALSE(buffers.RecordUploads(r.cmd));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\u274C Dirty state mismatch between mesh and head buffers.\n");
    EXPECT_EQ(buffers.CommandCount(), 0u);
}

}  // namespace BuffersVRTest
