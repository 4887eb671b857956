// The reader: the waiting payload into the buffers, its uploads recorded and
// submitted once on the device's queue, then the heads and counts printed.

#include <iostream>

#include "vr/viewer/ComputeVR.h"
#include "vr/viewer/ViewerLog.h"
#include "vr/viewer/ViewerOptions.h"

namespace {

// One command buffer, submitted and waited for.
struct OneShot {
    const DeviceVR& device;
    VkCommandPool pool = VK_NULL_HANDLE;
    VkCommandBuffer cmd = VK_NULL_HANDLE;

    // Never throws: a failed step leaves cmd null, which Begin then reports as false.
    explicit OneShot(const DeviceVR& d) : device(d) {
        VkCommandPoolCreateInfo info{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
        info.queueFamilyIndex = d.QueueFamily();
        if (vkCreateCommandPool(d.Device(), &info, nullptr, &pool) != VK_SUCCESS) {
            pool = VK_NULL_HANDLE;
            return;
        }
        VkCommandBufferAllocateInfo alloc{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
        alloc.commandPool = pool;
        alloc.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        alloc.commandBufferCount = 1;
        if (vkAllocateCommandBuffers(d.Device(), &alloc, &cmd) != VK_SUCCESS)
            cmd = VK_NULL_HANDLE;
    }
    ~OneShot() {
        // Destroying the pool also frees cmd, so the command buffer needs no call of its own.
        if (pool != VK_NULL_HANDLE)
            vkDestroyCommandPool(device.Device(), pool, nullptr);
    }
    bool Begin() {
        VkCommandBufferBeginInfo b{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
        b.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        return cmd != VK_NULL_HANDLE && vkBeginCommandBuffer(cmd, &b) == VK_SUCCESS;
    }
    // Call only after Begin returned true. Each step runs only if the one before succeeded, and r
    // keeps the first failure for the printed line. No fence is used; waiting for the whole queue
    // to go idle does the same job, so on success the uploads are finished on return.
    bool SubmitAndWait() {
        VkResult r = vkEndCommandBuffer(cmd);
        VkSubmitInfo s{VK_STRUCTURE_TYPE_SUBMIT_INFO};
        s.commandBufferCount = 1;
        s.pCommandBuffers = &cmd;
        if (r == VK_SUCCESS)
            r = vkQueueSubmit(device.Queue(), 1, &s, VK_NULL_HANDLE);
        if (r == VK_SUCCESS)
            r = vkQueueWaitIdle(device.Queue());
        if (r != VK_SUCCESS)
            VR_VK_ERROR(r, "\u274C Failed to submit the uploads!");
        return r == VK_SUCCESS;
    }
};

}  // namespace

int RunViewerReader(const DeviceVR& device, const ViewerOptions& options) {
    BuffersVR buffers(device, options.capacity);
    if (!buffers.IsValid()) {
        std::cout << "\u274C The viewer's buffers could not be made.\n";
        return 1;
    }
    ComputeVR compute(device, buffers);
    if (!compute.ReadOnce(options.waitMs)) {
        std::cout << "\u274C No scene payload came within " << options.waitMs << " ms.\n";
        return 1;
    }
    // Declared after buffers, so it is destroyed first, and the command buffer is gone before the
    // buffers it refers to.
    OneShot shot(device);
    if (!shot.Begin())
        return 1;
    // The result only decides the last printed line, where false shows 0 draw commands; the
    // command buffer is ended and submitted either way.
    const bool recorded = buffers.RecordUploads(shot.cmd);
    if (!shot.SubmitAndWait())
        return 1;
    const DynamicArray<MeshHead>& heads = buffers.m_head_buff.all;
    // Totals over all heads: two heads with lineCount 4 and 6 are reported as 10 line vertices.
    uint64_t lines = 0, tris = 0;
    for (int i = 0; i < heads.Count(); ++i) {
        const MeshHead& h = heads[i];
        std::cout << "head " << i << ": lines " << h.lineCount << " triangles " << h.triCount << " block "
                  << h.blockSize << " first " << h.lineFirst << " " << h.triFirst << " " << h.colorFirst
                  << "\n";
        lines += h.lineCount;
        tris += h.triCount;
    }
    std::cout << "received: " << heads.Count() << " objects, " << lines << " line vertices, " << tris
              << " triangle vertices\n";
    std::cout << "uploaded: " << (recorded ? buffers.CommandCount() : 0) << " draw commands" << std::endl;
    return 0;
}
