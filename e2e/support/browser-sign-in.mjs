import { demoAccount } from './session.mjs'

// Signs in on the web client's login page as a user would, and waits for the chat page.
export async function signInOnPage(page, origin, { username, password } = demoAccount) {
  await page.goto(`${origin}/login`)
  await page.getByRole('tab', { name: '密码登录' }).click()
  await page.getByPlaceholder('请输入用户名、手机号或邮箱').fill(username)
  await page.getByPlaceholder('请输入密码').fill(password)
  await page.getByRole('button', { name: '登录', exact: true }).click()
  await page.waitForURL(`${origin}/`, { timeout: 15000 })
}
