#include "archive/archive_huffman_tree.h"

#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace kit {

ArchiveHuffmanTree BuildArchiveHuffmanTree(const ArchiveHuffmanWeights& weights) {
  ArchiveHuffmanTree tree;
  // The two lightest parentless nodes, ties going to the lower index: the
  // order of (weight, index) pairs.
  using Candidate = std::pair<uint64_t, int>;
  std::vector<Candidate> leaves;
  leaves.reserve(kArchiveHuffmanRoot + 1);
  for (int i = 0; i < kArchiveHuffmanLeaves; ++i) {
    tree[i].weight = weights[i];
    leaves.emplace_back(weights[i], i);
  }
  std::priority_queue<Candidate, std::vector<Candidate>, std::greater<Candidate>> open(
      std::greater<Candidate>(), std::move(leaves));
  for (int made = kArchiveHuffmanLeaves; made <= kArchiveHuffmanRoot; ++made) {
    const int smallest = open.top().second;
    open.pop();
    const int second = open.top().second;
    open.pop();
    ArchiveHuffmanNode& node = tree[made];
    node.weight = tree[smallest].weight + tree[second].weight;
    node.child[0] = smallest;
    node.child[1] = second;
    tree[smallest].parent = made;
    tree[smallest].bit = 0;
    tree[second].parent = made;
    tree[second].bit = 1;
    open.emplace(node.weight, made);
  }
  return tree;
}

}  // namespace kit
