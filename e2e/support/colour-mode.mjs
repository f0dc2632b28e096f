// Switches the client's colour mode as a user would (the theme shortcut), so the whole palette follows,
// not only the document's class.
export async function useColourMode(page, dark) {
  const isDark = () => page.evaluate(() => document.documentElement.classList.contains('dark'))
  if ((await isDark()) !== dark)
    await page.keyboard.press('Alt+K')
  await page.waitForFunction(wanted => document.documentElement.classList.contains('dark') === wanted
    && !document.documentElement.classList.contains('stop-transition-all'), dark)
  // Let the switch's transition settle before a picture is taken.
  await page.waitForTimeout(400)
}
