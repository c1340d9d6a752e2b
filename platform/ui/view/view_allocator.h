#pragma once
// Memory for the parts of view values. A screen builds thousands of nodes on every
// render and drops as many from the render before; each thread keeps the blocks it
// gave back, by size, and hands them out again, so a render reuses the last one's
// memory instead of taking it from malloc block by block.
//
//   auto node = makeViewValue<Node>();

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace quorvel {

namespace view_memory {

struct Block {
  Block* next;
};

// Trivially destructible, so a block given back while the thread ends (or after the
// main thread's cleanup, by a static view) still finds it.
struct Shelf {
  Block* first = nullptr;
  std::size_t count = 0;
  bool closed = false;
};

// Enough for two renders of a large screen; blocks past it go back to malloc.
inline constexpr std::size_t shelfLimit = 1 << 15;

template <std::size_t size>
Shelf& shelf() {
  thread_local Shelf blocks;
  return blocks;
}

// Empties the thread's shelf of one size when the thread ends.
template <std::size_t size>
struct ShelfCloser {
  ~ShelfCloser() {
    Shelf& blocks = shelf<size>();
    blocks.closed = true;
    while (blocks.first) {
      Block* next = blocks.first->next;
      ::operator delete(blocks.first);
      blocks.first = next;
    }
    blocks.count = 0;
  }
};

// Called with the first block a thread puts on a shelf, so that the thread empties it at its end.
template <std::size_t size>
void closeAtThreadEnd() {
  thread_local ShelfCloser<size> closer;
}

// Under AddressSanitizer every block goes straight back to malloc, so a view used after
// it was dropped is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool keepsBlocks = false;
#else
inline constexpr bool keepsBlocks = true;
#endif

template <std::size_t size>
void* take() {
  if constexpr (!keepsBlocks) return ::operator new(size);
  Shelf& blocks = shelf<size>();
  if (!blocks.first) return ::operator new(size);
  Block* block = blocks.first;
  blocks.first = block->next;
  --blocks.count;
  return block;
}

template <std::size_t size>
void give(void* memory) {
  if constexpr (!keepsBlocks) return ::operator delete(memory);
  Shelf& blocks = shelf<size>();
  if (blocks.closed || blocks.count >= shelfLimit) return ::operator delete(memory);
  if (blocks.count == 0) closeAtThreadEnd<size>();
  auto* block = static_cast<Block*>(memory);
  block->next = blocks.first;
  blocks.first = block;
  ++blocks.count;
}

}  // namespace view_memory

template <class T>
struct ViewAllocator {
  using value_type = T;
  static_assert(sizeof(T) >= sizeof(view_memory::Block) && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  ViewAllocator() = default;
  template <class U>
  ViewAllocator(const ViewAllocator<U>&) {}

  T* allocate(std::size_t count) {
    if (count != 1) return static_cast<T*>(::operator new(count * sizeof(T)));
    return static_cast<T*>(view_memory::take<sizeof(T)>());
  }
  void deallocate(T* memory, std::size_t count) {
    if (count != 1) return ::operator delete(memory);
    view_memory::give<sizeof(T)>(memory);
  }
  friend bool operator==(const ViewAllocator&, const ViewAllocator&) = default;
};

// `std::make_shared` on the view memory: the value and its count in one reused block.
template <class T, class... Arguments>
std::shared_ptr<T> makeViewValue(Arguments&&... arguments) {
  return std::allocate_shared<T>(ViewAllocator<T>{}, std::forward<Arguments>(arguments)...);
}

}  // namespace quorvel
