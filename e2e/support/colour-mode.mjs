// Puts the client in dark or light mode through the system preference its default mode follows, so
// the whole palette changes with it, not only the document's class.
export async function useColourMode(page, dark) {
  await page.emulateMedia({ colorScheme: dark ? 'dark' : 'light' })
  await page.waitForFunction(wanted => document.documentElement.classList.contains('dark') === wanted, dark)
  // Let the switch's transition settle before a picture is taken.
  await page.waitForTimeout(300)
}
