#include "archive/archive_huffman_tree.h"

namespace kit {
namespace {

// The leaves in the order of their weights, ties in the order of their
// indices: two stable counting passes, low byte then high byte.
std::array<int, kArchiveHuffmanLeaves> LeavesByWeight(const ArchiveHuffmanWeights& weights) {
  std::array<int, kArchiveHuffmanLeaves> order;
  std::array<int, kArchiveHuffmanLeaves> passed;
  for (int i = 0; i < kArchiveHuffmanLeaves; ++i) order[i] = i;
  for (int shift : {0, 8}) {
    std::array<int, 257> start{};
    for (int leaf : order) ++start[((weights[leaf] >> shift) & 255) + 1];
    for (int digit = 0; digit < 256; ++digit) start[digit + 1] += start[digit];
    for (int leaf : order) passed[start[(weights[leaf] >> shift) & 255]++] = leaf;
    order = passed;
  }
  return order;
}

}  // namespace

ArchiveHuffmanTree BuildArchiveHuffmanTree(const ArchiveHuffmanWeights& weights) {
  ArchiveHuffmanTree tree;
  for (int i = 0; i < kArchiveHuffmanLeaves; ++i) tree[i].weight = weights[i];
  // The two lightest parentless nodes, ties going to the lower index, come
  // from the heads of two queues: the leaves sorted, and the made nodes in
  // the order they were made, whose weights never fall. A leaf's index is
  // below every made node's, so it wins a tie between the two.
  const std::array<int, kArchiveHuffmanLeaves> leaves = LeavesByWeight(weights);
  int nextLeaf = 0;
  int nextMade = kArchiveHuffmanLeaves;
  auto take = [&](int made) {
    if (nextLeaf < kArchiveHuffmanLeaves &&
        (nextMade == made || tree[leaves[nextLeaf]].weight <= tree[nextMade].weight)) {
      return leaves[nextLeaf++];
    }
    return nextMade++;
  };
  for (int made = kArchiveHuffmanLeaves; made <= kArchiveHuffmanRoot; ++made) {
    const int smallest = take(made);
    const int second = take(made);
    ArchiveHuffmanNode& node = tree[made];
    node.weight = tree[smallest].weight + tree[second].weight;
    node.child[0] = smallest;
    node.child[1] = second;
    tree[smallest].parent = made;
    tree[smallest].bit = 0;
    tree[second].parent = made;
    tree[second].bit = 1;
  }
  return tree;
}

}  // namespace kit
