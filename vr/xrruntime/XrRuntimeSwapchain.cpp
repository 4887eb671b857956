// Swapchains: images made on the application's device, handed out in turn.
// The image last released can be copied out on the application's queue (the
// frame end runs on the application's thread, which owns that queue) and
// written as a PNG file.

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "vr/xrruntime/XrRuntime.h"
#include "vr/xrruntime/XrRuntimeVulkan.h"

namespace xrrt {

// Keeps rings of Vulkan images for a session and passes them to the application by index.
// CreateSwapchain fills a ring through MakeImage and registers it in g_swapchains, and the other
// API functions look it up there by handle while holding XRRT_LOCK. An image goes through acquire,
// wait and release in that order, oldest first, and the release notes its index in lastReleased.
// CaptureSwapchain reads that index, copies the image into a host-visible buffer with the command
// buffer and fence kept in the session's VulkanSession, and hands the pixels to WritePngBgra.
struct Swapchain {
    Session* session = nullptr;
    VkFormat format = VK_FORMAT_UNDEFINED;
    uint32_t width = 0, height = 0, arraySize = 1;
    std::vector<VkImage> images;
    std::vector<VkDeviceMemory> memory;
    // Moves round the ring by one at each successful acquire: with three images it goes 0, 1, 2,
    // 0.
    uint32_t next = 0;               // the image the next acquire hands out
    std::vector<uint32_t> acquired;  // acquired, in order, not yet released
    // One flag is enough because only the front of acquired can be waited for; a release clears it
    // for the next image in line.
    bool waited = false;             // the oldest acquired image was waited for
    // Index into images, or -1 before the first release. The signed 64-bit type holds every
    // uint32_t index beside that marker.
    int64_t lastReleased = -1;
};

namespace {

Registry<Swapchain> g_swapchains;

// The colour formats a capture can write: 8 bits a channel.
bool Bgra(int64_t f) {
    return f == VK_FORMAT_B8G8R8A8_SRGB || f == VK_FORMAT_B8G8R8A8_UNORM;
}
bool Rgba(int64_t f) {
    return f == VK_FORMAT_R8G8B8A8_SRGB || f == VK_FORMAT_R8G8B8A8_UNORM;
}

// Empties both vectors in either case, but makes Vulkan calls only when withDevice is set and the
// session's device is still alive. Handles of a dead device must not be passed to Vulkan, so then
// they are just forgotten.
void DestroyImages(Swapchain& sc, bool withDevice) {
    const VulkanSession* v = sc.session->vulkan.get();
    if (withDevice && v && v->deviceAlive)
        for (size_t i = 0; i < sc.images.size(); ++i) {
            // The image goes before the memory bound to it. The two vectors run in parallel, so
            // index i names an image and its own allocation.
            vkDestroyImage(v->device, sc.images[i], nullptr);
            if (i < sc.memory.size())
                vkFreeMemory(v->device, sc.memory[i], nullptr);
        }
    sc.images.clear();
    sc.memory.clear();
}

// One image of the swapchain with its own memory; false leaves nothing.
bool MakeImage(const VulkanSession& v, Swapchain& sc, VkImageUsageFlags usage) {
    VkImageCreateInfo ci{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    ci.imageType = VK_IMAGE_TYPE_2D;
    ci.format = sc.format;
    ci.extent = VkExtent3D{sc.width, sc.height, 1};
    ci.mipLevels = 1;
    ci.arrayLayers = sc.arraySize;
    ci.samples = VK_SAMPLE_COUNT_1_BIT;
    ci.tiling = VK_IMAGE_TILING_OPTIMAL;
    // The usage comes from CreateSwapchain, which includes TRANSFER_SRC whatever the application
    // asked for; RecordCopy depends on it.
    ci.usage = usage;
    ci.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    ci.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    VkImage image = VK_NULL_HANDLE;
    if (vkCreateImage(v.device, &ci, nullptr, &image) != VK_SUCCESS)
        return false;
    VkMemoryRequirements req{};
    vkGetImageMemoryRequirements(v.device, image, &req);
    // A negative result means that no memory type fits. The cast below would turn it into a huge
    // index, but the test of type comes before the allocation and short-circuits it.
    const int type =
        FindMemoryType(v.physicalDevice, req.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    VkMemoryAllocateInfo ai{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    ai.allocationSize = req.size;
    ai.memoryTypeIndex = uint32_t(type);
    VkDeviceMemory mem = VK_NULL_HANDLE;
    if (type < 0 || vkAllocateMemory(v.device, &ai, nullptr, &mem) != VK_SUCCESS) {
        vkDestroyImage(v.device, image, nullptr);
        return false;
    }
    // From here on a failure has two objects to undo, since neither is in the swapchain yet and
    // DestroyImages would not find them.
    if (vkBindImageMemory(v.device, image, mem, 0) != VK_SUCCESS) {
        vkFreeMemory(v.device, mem, nullptr);
        vkDestroyImage(v.device, image, nullptr);
        return false;
    }
    // Both vectors grow together and only after the bind succeeded, which keeps them the same
    // length and makes each listed image usable.
    sc.images.push_back(image);
    sc.memory.push_back(mem);
    return true;
}

// The capture's command buffer and fence, made on first use.
bool CaptureObjects(VulkanSession& v) {
    // The command buffer is made last, so having it means that the pool and the fence exist too.
    // After a partial failure the pool and fence stay in the session, and the next call goes on
    // from the first one that is absent.
    if (v.cmd != VK_NULL_HANDLE)
        return true;
    VkCommandPoolCreateInfo pi{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
    // CaptureSwapchain resets this one command buffer for each capture, which Vulkan allows only
    // for a pool made with this flag.
    pi.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    pi.queueFamilyIndex = v.queueFamily;
    if (v.pool == VK_NULL_HANDLE && vkCreateCommandPool(v.device, &pi, nullptr, &v.pool) != VK_SUCCESS)
        return false;
    if (v.fence == VK_NULL_HANDLE) {
        VkFenceCreateInfo fi{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
        if (vkCreateFence(v.device, &fi, nullptr, &v.fence) != VK_SUCCESS)
            return false;
    }
    VkCommandBufferAllocateInfo ai{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
    ai.commandPool = v.pool;
    ai.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    ai.commandBufferCount = 1;
    return vkAllocateCommandBuffers(v.device, &ai, &v.cmd) == VK_SUCCESS;
}

// A host-visible buffer of size bytes; false leaves nothing.
bool MakeReadBuffer(const VulkanSession& v, VkDeviceSize size, VkBuffer& buffer, VkDeviceMemory& mem) {
    VkBufferCreateInfo bi{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    bi.size = size;
    bi.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    bi.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    if (vkCreateBuffer(v.device, &bi, nullptr, &buffer) != VK_SUCCESS)
        return false;
    VkMemoryRequirements req{};
    vkGetBufferMemoryRequirements(v.device, buffer, &req);
    // Coherent memory lets CaptureSwapchain read the mapped bytes without invalidating the range
    // first.
    const int type =
        FindMemoryType(v.physicalDevice, req.memoryTypeBits,
                       VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    VkMemoryAllocateInfo ai{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    ai.allocationSize = req.size;
    ai.memoryTypeIndex = uint32_t(type);
    // Three failures share one clean-up. If type is negative or the allocation fails, mem keeps
    // the null the caller must have put there, and that null tells the branch below whether there
    // is memory to free.
    if (type < 0 || vkAllocateMemory(v.device, &ai, nullptr, &mem) != VK_SUCCESS ||
        vkBindBufferMemory(v.device, buffer, mem, 0) != VK_SUCCESS) {
        if (mem != VK_NULL_HANDLE)
            vkFreeMemory(v.device, mem, nullptr);
        vkDestroyBuffer(v.device, buffer, nullptr);
        buffer = VK_NULL_HANDLE;
        mem = VK_NULL_HANDLE;
        return false;
    }
    return true;
}

// Builds a barrier for mip 0 and layer 0 of a colour image, which is the whole image because
// CreateSwapchain accepts one mip and one layer only.
VkImageMemoryBarrier LayoutBarrier(VkImage image, VkImageLayout from, VkImageLayout to, VkAccessFlags src,
                                   VkAccessFlags dst) {
    VkImageMemoryBarrier b{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
    b.srcAccessMask = src;
    b.dstAccessMask = dst;
    b.oldLayout = from;
    b.newLayout = to;
    // Ignored on both sides, so the barrier changes the layout without moving the image to another
    // queue family.
    b.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    b.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    b.image = image;
    b.subresourceRange = VkImageSubresourceRange{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    return b;
}

// Records the copy of layer 0 of image into buffer, leaving the image in the
// colour-attachment layout the application released it in.
void RecordCopy(VkCommandBuffer cmd, VkImage image, VkBuffer buffer, uint32_t width, uint32_t height) {
    // Makes the copy wait for the application's colour writes that were submitted earlier to the
    // same queue; without it the copy could read a half-drawn image.
    const VkImageMemoryBarrier toSrc =
        LayoutBarrier(image, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                      VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT);
    vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                         0, 0, nullptr, 0, nullptr, 1, &toSrc);
    // The zeroed bufferRowLength and bufferImageHeight mean tightly packed rows, which is what the
    // rowBytes of CaptureSwapchain counts on.
    VkBufferImageCopy region{};
    region.imageSubresource = VkImageSubresourceLayers{VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = VkExtent3D{width, height, 1};
    vkCmdCopyImageToBuffer(cmd, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer, 1, &region);
    // The mirror of the first barrier: later colour output waits until the copy has read the
    // image.
    const VkImageMemoryBarrier back =
        LayoutBarrier(image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
                      VK_ACCESS_TRANSFER_READ_BIT, VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT);
    vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
                         0, 0, nullptr, 0, nullptr, 1, &back);
}

// Blocks without a time limit until the queue has finished the copy. After that the buffer can be
// read and the command buffer reset for the next capture.
bool SubmitAndWait(VulkanSession& v) {
    VkSubmitInfo si{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    si.commandBufferCount = 1;
    si.pCommandBuffers = &v.cmd;
    // A failed submit leaves the fence unsignalled, so there is nothing to wait for or to reset.
    if (vkQueueSubmit(v.queue, 1, &si, v.fence) != VK_SUCCESS)
        return false;
    const bool done = vkWaitForFences(v.device, 1, &v.fence, VK_TRUE, UINT64_MAX) == VK_SUCCESS;
    // The fence is used again, and vkQueueSubmit needs it unsignalled.
    vkResetFences(v.device, 1, &v.fence);
    return done;
}

}  // namespace

// The lock covers the lookup only. The pointer still belongs to the registry and is good until the
// swapchain is destroyed; an unknown handle gives null.
Swapchain* FindSwapchain(XrSwapchain handle) {
    XRRT_LOCK;
    return g_swapchains.Find(handle);
}

Session* SwapchainSession(const Swapchain* sc) {
    return sc ? sc->session : nullptr;
}

// Turns true at the first release and stays so, as nothing sets lastReleased back to -1.
bool SwapchainReleased(const Swapchain* sc) {
    return sc && sc->lastReleased >= 0;
}

// Reads sc without a null test, unlike the two functions above, so the caller has to have found
// the swapchain already. The casts cannot overflow, as CreateSwapchain limits both sides to 4096.
void SwapchainExtent(const Swapchain* sc, int32_t& width, int32_t& height, uint32_t& arraySize) {
    width = int32_t(sc->width);
    height = int32_t(sc->height);
    arraySize = sc->arraySize;
}

// Returns true only if the copy and the PNG writing both succeeded. It submits to the
// application's queue, so it has to run on the thread that owns that queue, and it blocks until
// the copy is done.
bool CaptureSwapchain(Swapchain* sc, const std::string& path) {
    if (!sc || sc->lastReleased < 0 || !sc->session->vulkan) {
        std::fprintf(stderr, "%s: no released image to write as %s\n", kRuntimeName, path.c_str());
        return false;
    }
    VulkanSession& v = *sc->session->vulkan;
    // The configured format list decides what a swapchain may have, and it is separate from the
    // four formats a capture can write, so the format is tested again here.
    if (!Bgra(sc->format) && !Rgba(sc->format)) {
        std::fprintf(stderr, "%s: format %d is not written as PNG\n", kRuntimeName, int(sc->format));
        return false;
    }
    // Four bytes a pixel, in 64 bits. At the 4096 by 4096 limit a row is 16384 bytes and the
    // buffer 67108864.
    const VkDeviceSize rowBytes = VkDeviceSize(sc->width) * 4;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory mem = VK_NULL_HANDLE;
    // Nothing needs undoing on this return: MakeReadBuffer leaves nothing on failure, and what
    // CaptureObjects made belongs to the session.
    if (!CaptureObjects(v) || !MakeReadBuffer(v, rowBytes * sc->height, buffer, mem)) {
        std::fprintf(stderr, "%s: cannot make the objects to copy an image out\n", kRuntimeName);
        return false;
    }
    // From here each step runs only if ok still holds, so that a failure falls through to the
    // clean-up at the end instead of returning early.
    bool ok = vkResetCommandBuffer(v.cmd, 0) == VK_SUCCESS;
    VkCommandBufferBeginInfo bi{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    bi.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    ok = ok && vkBeginCommandBuffer(v.cmd, &bi) == VK_SUCCESS;
    if (ok) {
        RecordCopy(v.cmd, sc->images[size_t(sc->lastReleased)], buffer, sc->width, sc->height);
        ok = vkEndCommandBuffer(v.cmd) == VK_SUCCESS && SubmitAndWait(v);
    }
    void* mapped = nullptr;
    ok = ok && vkMapMemory(v.device, mem, 0, VK_WHOLE_SIZE, 0, &mapped) == VK_SUCCESS;
    if (ok) {
        auto* px = static_cast<uint8_t*>(mapped);
        // The writer takes blue first, so red and blue change places in RGBA images: the bytes 10,
        // 20, 30, 255 become 30, 20, 10, 255. This is done in the mapped copy, and the swapchain
        // image keeps its order.
        if (Rgba(sc->format))
            for (VkDeviceSize i = 0; i < rowBytes * sc->height; i += 4)
                std::swap(px[i], px[i + 2]);
        ok = WritePngBgra(path, sc->width, sc->height, px, uint32_t(rowBytes));
        vkUnmapMemory(v.device, mem);
    } else {
        std::fprintf(stderr, "%s: the copy of an image for %s failed\n", kRuntimeName, path.c_str());
    }
    // Reached on success and on failure alike. The GPU has finished with the buffer once
    // SubmitAndWait has returned true.
    vkDestroyBuffer(v.device, buffer, nullptr);
    vkFreeMemory(v.device, mem, nullptr);
    return ok;
}

// Drops every swapchain of s; withDevice false forgets the images without calling Vulkan. It takes
// no lock itself, so the caller has to hold the one that guards the registry.
void DestroySessionSwapchains(Session* s, bool withDevice) {
    // Walks from the end because Remove shrinks the list: the entries still to visit lie below the
    // removed one. With an empty list the test fails at once, before i could be used.
    for (size_t i = g_swapchains.live.size(); i-- > 0;)
        if (g_swapchains.live[i]->session == s) {
            DestroyImages(*g_swapchains.live[i], withDevice);
            g_swapchains.Remove(g_swapchains.live[i].get());
        }
}

// Lists the configured formats in their configured order; CreateSwapchain accepts exactly these.
XRRT_API EnumerateSwapchainFormats(XrSession session, uint32_t capacity, uint32_t* count, int64_t* formats) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    const std::vector<int64_t>& f = s->instance->config.formats;
    return TwoCall(capacity, count, formats, uint32_t(f.size()),
                   [&](int64_t& out, uint32_t i) { out = f[i]; });
}

// Checks the request from the handle down to the device before making anything, and writes the
// caller's handle only once all images exist.
XRRT_API CreateSwapchain(XrSession session, const XrSwapchainCreateInfo* info, XrSwapchain* swapchain) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || !swapchain || info->type != XR_TYPE_SWAPCHAIN_CREATE_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    const Config& c = s->instance->config;
    bool offered = false;
    for (int64_t f : c.formats)
        offered = offered || f == info->format;
    if (!offered)
        return XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED;
    // Since arraySize must be 1 here, the default in Swapchain is already right and is not set
    // below.
    if (info->createFlags != 0 || info->faceCount != 1 || info->mipCount != 1 || info->sampleCount != 1 ||
        info->arraySize != 1)
        return XR_ERROR_FEATURE_UNSUPPORTED;
    // The upper limit is the one GetSystemProperties reports.
    if (info->width < 1 || info->height < 1 || info->width > 4096 || info->height > 4096)
        return XR_ERROR_VALIDATION_FAILURE;
    if (!s->vulkan || !s->vulkan->deviceAlive)
        return XR_ERROR_GRAPHICS_DEVICE_INVALID;
    auto sc = std::make_unique<Swapchain>();
    sc->session = s;
    sc->format = VkFormat(info->format);
    sc->width = info->width;
    sc->height = info->height;
    // Added without being asked for, so that any swapchain image can be a copy source.
    VkImageUsageFlags usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
    if (info->usageFlags & XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT)
        usage |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    if (info->usageFlags & XR_SWAPCHAIN_USAGE_SAMPLED_BIT)
        usage |= VK_IMAGE_USAGE_SAMPLED_BIT;
    if (info->usageFlags & XR_SWAPCHAIN_USAGE_TRANSFER_DST_BIT)
        usage |= VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    // Swapchain has no destructor that frees Vulkan objects, so a failure has to call
    // DestroyImages before the unique_ptr goes. If the third image fails, the first two are
    // destroyed here.
    for (uint32_t i = 0; i < c.images; ++i)
        if (!MakeImage(*s->vulkan, *sc, usage)) {
            DestroyImages(*sc, true);
            return XR_ERROR_OUT_OF_MEMORY;
        }
    *swapchain = Registry<Swapchain>::Handle<XrSwapchain>(g_swapchains.Add(std::move(sc)));
    return XR_SUCCESS;
}

// Takes images that are still acquired with it, so the application must have no GPU work left on
// them. The images go first, while the Swapchain that lists them still exists.
XRRT_API DestroySwapchain(XrSwapchain swapchain) {
    XRRT_LOCK;
    Swapchain* sc = g_swapchains.Find(swapchain);
    if (!sc)
        return XR_ERROR_HANDLE_INVALID;
    DestroyImages(*sc, true);
    g_swapchains.Remove(sc);
    return XR_SUCCESS;
}

XRRT_API EnumerateSwapchainImages(XrSwapchain swapchain, uint32_t capacity, uint32_t* count,
                                  XrSwapchainImageBaseHeader* images) {
    XRRT_LOCK;
    Swapchain* sc = g_swapchains.Find(swapchain);
    if (!sc)
        return XR_ERROR_HANDLE_INVALID;
    // A count query passes no array, so there is no type to look at and the test is skipped.
    if (images && capacity > 0 && images->type != XR_TYPE_SWAPCHAIN_IMAGE_VULKAN_KHR)
        return XR_ERROR_VALIDATION_FAILURE;
    auto* vk = reinterpret_cast<XrSwapchainImageVulkanKHR*>(images);
    // The application gets bare VkImage handles in index order, matching the indices from
    // AcquireSwapchainImage. The swapchain still owns them.
    return TwoCall(capacity, count, vk, uint32_t(sc->images.size()),
                   [&](XrSwapchainImageVulkanKHR& out, uint32_t i) { out.image = sc->images[i]; });
}

// Hands out at most one image fewer than the ring has: with three images two can be held, and the
// third acquire is refused since 2 + 1 >= 3. A ring of one image is always refused, and an empty
// one never reaches the modulo below.
XRRT_API AcquireSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageAcquireInfo* info,
                               uint32_t* index) {
    XRRT_LOCK;
    Swapchain* sc = g_swapchains.Find(swapchain);
    if (!sc)
        return XR_ERROR_HANDLE_INVALID;
    if (!index || (info && info->type != XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO))
        return XR_ERROR_VALIDATION_FAILURE;
    if (!sc->session->running)
        return XR_ERROR_SESSION_NOT_RUNNING;
    // One image stays with the compositor.
    if (sc->acquired.size() + 1 >= sc->images.size())
        return XR_ERROR_CALL_ORDER_INVALID;
    // Counted over all swapchains of the session, and only for calls that passed the checks above.
    // With failAcquire at 3, the call that brings the count to 3 fails; next is left alone, so the
    // following acquire gets the index this one would have had.
    const int64_t n = ++sc->session->acquires;
    if (sc->session->instance->config.failAcquire == n)
        return XR_ERROR_RUNTIME_FAILURE;
    *index = sc->next;
    sc->acquired.push_back(sc->next);
    sc->next = (sc->next + 1) % uint32_t(sc->images.size());
    return XR_SUCCESS;
}

// Does not block: it only marks the oldest acquired image as waited for. A second wait before the
// release is a call order error.
XRRT_API WaitSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageWaitInfo* info) {
    XRRT_LOCK;
    Swapchain* sc = g_swapchains.Find(swapchain);
    if (!sc)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || info->type != XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    if (sc->acquired.empty() || sc->waited)
        return XR_ERROR_CALL_ORDER_INVALID;
    sc->waited = true;
    return XR_SUCCESS;
}

XRRT_API ReleaseSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageReleaseInfo* info) {
    XRRT_LOCK;
    Swapchain* sc = g_swapchains.Find(swapchain);
    if (!sc)
        return XR_ERROR_HANDLE_INVALID;
    if (info && info->type != XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    if (sc->acquired.empty() || !sc->waited)
        return XR_ERROR_CALL_ORDER_INVALID;
    // Releases go in acquire order. With 0 and 1 acquired, this makes 0 the image a capture reads,
    // and 1 then needs its own wait before it can be released.
    sc->lastReleased = sc->acquired.front();
    sc->acquired.erase(sc->acquired.begin());
    sc->waited = false;
    return XR_SUCCESS;
}

}  // namespace xrrt
