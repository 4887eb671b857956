/*
 * Makes one Vulkan buffer with its own memory block and moves bytes into it, either from the CPU
 * through a short mapping or from another buffer by a recorded copy. Create must succeed first: it
 * sets m_size as its last act, and Upload and CopyTo check their ranges against that size, so a
 * buffer not fully made accepts no bytes. Create reports failure by printing and returning false,
 * while the two transfer methods throw. The device is used again in the destructor and must
 * outlive the buffer.
 */
#include "vr/viewer/StorageBuffer.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "vr/viewer/ViewerLog.h"

BaseBuffer::~BaseBuffer() {
    const VkDevice d = m_device.Device();
    // Each handle is tested alone, because a Create that stopped halfway may leave a buffer
    // without memory, or both with m_size still 0. The buffer goes before the memory it is bound
    // to.
    if (m_buffer != VK_NULL_HANDLE)
        vkDestroyBuffer(d, m_buffer, nullptr);
    if (m_memory != VK_NULL_HANDLE)
        vkFreeMemory(d, m_memory, nullptr);
}

bool BaseBuffer::Create(uint64_t size, VkBufferUsageFlags usage, VkMemoryPropertyFlags properties) {
    if (size == 0) {
        std::cout << "\u274C Failed to create buffer! Size is 0!\n";
        return false;
    }
    if (m_size != 0) {
        std::cout << "\u274C Failed to create buffer! Buffer already created!\n";
        return false;
    }
    const VkDevice d = m_device.Device();
    if (d == VK_NULL_HANDLE) {
        VR_VK_ERROR(VK_ERROR_INITIALIZATION_FAILED, "\u274C Failed to create buffer!");
        return false;
    }
    VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    info.size = size;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    VkResult r = vkCreateBuffer(d, &info, nullptr, &m_buffer);
    if (r != VK_SUCCESS) {
        m_buffer = VK_NULL_HANDLE;
        VR_VK_ERROR(r, "\u274C Failed to create buffer!");
        return false;
    }
    VkMemoryRequirements req;
    vkGetBufferMemoryRequirements(d, m_buffer, &req);
    VkMemoryAllocateInfo alloc{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    // The driver's size is used, not the caller's: alignment can make it larger. m_size still
    // records the requested size, so the padding is never offered to callers.
    alloc.allocationSize = req.size;
    try {
        // FindMemoryType reports a missing type by throwing; it is turned into a false result
        // here, like the other failures.
        alloc.memoryTypeIndex = m_device.FindMemoryType(req.memoryTypeBits, properties);
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        VR_VK_ERROR(VK_ERROR_FEATURE_NOT_PRESENT, "\u274C Failed to allocate buffer memory!");
        return false;
    }
    // More than the heap holds is not even asked for (the device may not be
    // asked it): it fails as an allocation the device refuses.
    VkPhysicalDeviceMemoryProperties mem;
    vkGetPhysicalDeviceMemoryProperties(m_device.PhysicalDevice(), &mem);
    const uint32_t heap = mem.memoryTypes[alloc.memoryTypeIndex].heapIndex;
    r = req.size > mem.memoryHeaps[heap].size ? VK_ERROR_OUT_OF_DEVICE_MEMORY
                                              : vkAllocateMemory(d, &alloc, nullptr, &m_memory);
    if (r != VK_SUCCESS) {
        m_memory = VK_NULL_HANDLE;
        VR_VK_ERROR(r, "\u274C Failed to allocate buffer memory!");
        return false;
    }
    r = vkBindBufferMemory(d, m_buffer, m_memory, 0);
    if (r != VK_SUCCESS) {
        VR_VK_ERROR(r, "\u274C Failed to bind buffer memory!");
        return false;
    }
    m_size = size;
    return true;
}

void BaseBuffer::Upload(const void* source, uint64_t bytes, uint64_t offset) {
    // Written as a subtraction so that a huge offset plus bytes can't wrap round and pass. With
    // m_size 256 and offset 192, 64 bytes remain: 64 is accepted, 65 throws. The first test keeps
    // the subtraction from going below zero.
    if (m_size < offset || m_size - offset < bytes)
        throw std::runtime_error("\u274C Buffer size is too small to upload the data!");
    if (bytes == 0)
        return;
    void* mapped = nullptr;
    // The mapping starts at 0, hence the offset added to the pointer below. The memory must be
    // host-visible, and host-coherent too, as no flush follows the write.
    if (vkMapMemory(m_device.Device(), m_memory, 0, offset + bytes, 0, &mapped) != VK_SUCCESS || !mapped)
        throw std::runtime_error("\u274C Failed to map buffer memory!");
    std::memcpy(static_cast<uint8_t*>(mapped) + offset, source, size_t(bytes));
    vkUnmapMemory(m_device.Device(), m_memory);
}

// Only records the copy: cmd must be in the recording state, and both buffers must live until it
// has executed. No barrier is added, so ordering against other uses is the caller's task.
void BaseBuffer::CopyTo(BaseBuffer& destination, VkCommandBuffer cmd, uint64_t bytes, uint64_t sourceOffset,
                        uint64_t destinationOffset) const {
    if (m_size < sourceOffset || m_size - sourceOffset < bytes || destination.m_size < destinationOffset ||
        destination.m_size - destinationOffset < bytes)
        throw std::runtime_error("\u274C Chunk size and offsets exceed buffer sizes!");
    // Vulkan does not allow a copy region of size 0, so an empty copy records nothing.
    if (bytes == 0)
        return;
    const VkBufferCopy region{sourceOffset, destinationOffset, bytes};
    vkCmdCopyBuffer(cmd, m_buffer, destination.m_buffer, 1, &region);
}
