import { Buffer } from 'node:buffer'
import { contactRow } from './users.mjs'

// The chat page's composer input.
export const composer = page => page.locator('#message-input')

// Opens the conversation named `name` and puts the caret in its composer.
export async function openRoom(page, name) {
  await contactRow(page, name).click()
  await page.locator('.chat-room-info').getByText(name).first().waitFor()
  await composer(page).click()
}

// Waits for a toast carrying `text`.
export const toast = (page, text) => page.locator('.el-message').filter({ hasText: text }).first().waitFor()

// Answers the open confirmation box with its button `button`.
export const confirmBox = (page, button) => page.locator('.el-message-box').getByRole('button', { name: button }).click()

// An 8 by 8 PNG, enough for an avatar or a group picture.
export const PIXEL_PNG = Buffer.from('89504e470d0a1a0a0000000d4948445200000008000000080806000000c40fbe8b0000001249444154789c63d0a838f11f1f6618190a00f1fa99c1f6e666660000000049454e44ae426082', 'hex')

// Right-clicks `entry` and answers the menu it opens.
export async function contextMenuOf(page, entry) {
  await entry.click({ button: 'right' })
  const menu = page.locator('.el-dropdown-menu:visible')
  await menu.waitFor()
  return menu
}
