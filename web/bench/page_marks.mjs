// What the benchmarks note in the page itself, so a figure leaves out the driver's polling.
// In the page: the wall-clock time once the frame that first holds the complete page has
// been painted (the task after that frame's animation-frame callbacks and rendering).
export function noteCompletePage(isComplete) {
  const noted = () => {
    const after = new MessageChannel();
    after.port1.onmessage = () => { window.__completePageAt = performance.timeOrigin + performance.now(); };
    after.port2.postMessage(null);
  };
  const watch = new MutationObserver(() => {
    if (!document.body || !isComplete()) return;
    watch.disconnect();
    requestAnimationFrame(noted);
  });
  watch.observe(document, { childList: true, subtree: true, characterData: true });
}
