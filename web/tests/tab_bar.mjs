// Tabs as a student reaches them at any width: an item of the tab bar or of the sidebar, or,
// where a phone's bar holds fewer items than the app has tabs, a row of the list behind the
// bar's "More" item.
export const moreItem = (page) => page.getByRole('tab', { name: 'More', exact: true });

export async function openTab(page, value) {
  await page.locator('nav [role="tab"]').first().waitFor();
  const item = page.locator(`nav [role="tab"][data-value="${value}"]`);
  if (await item.count()) {
    await item.click();
    return;
  }
  await moreItem(page).click();
  await page.locator(`.more-list [data-value="${value}"]`).click();
}

// In the page: the tab whose screen shows, the selected item's or, under a selected "More", the
// one chosen in its list (none while the list itself shows).
function shownTabInPage() {
  const selected = document.querySelector('nav [role="tab"][aria-selected="true"]');
  if (!selected) return null;
  if (selected.hasAttribute('data-value')) return selected.getAttribute('data-value');
  const shown = document.querySelector('.tab-pages > .tab-page')?.getAttribute('data-id');
  return shown ? /\/tab:([^/]+)\/page$/.exec(shown)[1] : null;
}

export const shownTab = (page) => page.evaluate(shownTabInPage);
export const waitForTab = (page, value, options = {}) =>
  page.waitForFunction(`(${shownTabInPage})() === ${JSON.stringify(value)}`, undefined, options);
