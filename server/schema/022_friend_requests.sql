-- Asking, answering, withdrawing and ending friendships, and the friend codes.
-- Outcomes the app tells apart come back as a "status" word; a call on rows
-- that are not the caller's is refused with insufficient_privilege, the same
-- for a row that does not exist, so that nobody learns of other people's rows.

create function public.signed_in_user() returns uuid
language plpgsql stable set search_path = '' as $$
declare
  caller uuid := auth.uid();
begin
  if caller is null then
    raise exception 'Not signed in' using errcode = '42501';
  end if;
  return caller;
end
$$;
revoke execute on function public.signed_in_user() from public, anon, authenticated;

-- Requests and invitations the user has sent that are still waiting, counted
-- under a lock on the user held until the commit, so that two requests at
-- once cannot both take the last free place.
create function public.open_request_count(p_user uuid) returns integer
language sql volatile security definer set search_path = '' as $$
  select pg_advisory_xact_lock(hashtextextended('requests:' || p_user::text, 0));
  select (select count(*) from public.friendships f where f.requester_id = p_user and f.status = 'pending')::integer
       + (select count(*) from public.friend_invitations i where i.inviter_id = p_user)::integer
$$;
revoke execute on function public.open_request_count(uuid) from public, anon, authenticated;

-- How the caller stands to another account: 'self', 'blocked' (the caller
-- blocked them), 'hidden' (they blocked the caller, which the caller must
-- not learn), 'already_friends', 'already_invited' (the caller's request
-- waits), 'incoming' (theirs waits) or 'none'.
create function public.relation_to(p_caller uuid, p_other uuid) returns text
language plpgsql stable security definer set search_path = '' as $$
declare
  relation public.friendships;
begin
  if p_caller = p_other then
    return 'self';
  end if;
  if public.has_blocked(p_caller, p_other) then
    return 'blocked';
  end if;
  if public.has_blocked(p_other, p_caller) then
    return 'hidden';
  end if;
  select * into relation from public.friendships f
   where least(f.requester_id, f.addressee_id) = least(p_caller, p_other)
     and greatest(f.requester_id, f.addressee_id) = greatest(p_caller, p_other);
  if not found then
    return 'none';
  end if;
  if relation.status = 'accepted' then
    return 'already_friends';
  end if;
  return case when relation.requester_id = p_caller then 'already_invited' else 'incoming' end;
end
$$;
revoke execute on function public.relation_to(uuid, uuid) from public, anon, authenticated;

-- Serialises the requests of one pair, whichever side makes them.
create function public.lock_pair(p_a uuid, p_b uuid) returns void
language sql volatile set search_path = '' as $$
  select pg_advisory_xact_lock(hashtextextended(least(p_a, p_b)::text || greatest(p_a, p_b)::text, 0))
$$;
revoke execute on function public.lock_pair(uuid, uuid) from public, anon, authenticated;

-- A new request from the caller to the other, within the caller's limit.
create function public.send_friend_request(p_caller uuid, p_other uuid) returns json
language plpgsql volatile security definer set search_path = '' as $$
declare
  allowed integer := public.social_limit('open_friend_requests', 20);
  created uuid;
begin
  if public.open_request_count(p_caller) >= allowed then
    return json_build_object('status', 'limit', 'limit', allowed);
  end if;
  insert into public.friendships (requester_id, addressee_id) values (p_caller, p_other) returning id into created;
  perform public.notify_friendship(p_other, p_caller, 'invite', created);
  return json_build_object('status', 'sent', 'name', public.display_name(p_other));
end
$$;
revoke execute on function public.send_friend_request(uuid, uuid) from public, anon, authenticated;

create function public.accept_friendship(p_friendship uuid) returns void
language plpgsql volatile security definer set search_path = '' as $$
declare
  accepted public.friendships;
begin
  update public.friendships set status = 'accepted', updated_at = now()
   where id = p_friendship and status = 'pending' returning * into accepted;
  perform public.notify_friendship(accepted.requester_id, accepted.addressee_id, 'accepted', accepted.id);
end
$$;
revoke execute on function public.accept_friendship(uuid) from public, anon, authenticated;

-- The owner of a code, unless they blocked the caller: to the caller such a
-- code is as unknown as one that was never made.
create function public.code_owner(p_code text, p_caller uuid) returns uuid
language sql stable security definer set search_path = '' as $$
  select c.user_id from public.friend_codes c
   where c.code = upper(btrim(p_code)) and not public.has_blocked(c.user_id, p_caller)
$$;
revoke execute on function public.code_owner(text, uuid) from public, anon, authenticated;

-- A look-up that changes nothing.
create function public.peek_friend_code(p_code text) returns json
language plpgsql stable security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  owner uuid := public.code_owner(p_code, caller);
  relation text;
begin
  if owner is null then
    return json_build_object('status', 'invalid');
  end if;
  relation := public.relation_to(caller, owner);
  return json_build_object('status', case relation when 'none' then 'ok' else relation end,
                           'name', public.display_name(owner));
end
$$;

-- The request by code; a code whose owner already asked the caller accepts
-- their request instead.
create function public.request_friend_by_code(p_code text) returns json
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  owner uuid := public.code_owner(p_code, caller);
  relation text;
begin
  if owner is null then
    return json_build_object('status', 'invalid');
  end if;
  perform public.lock_pair(caller, owner);
  relation := public.relation_to(caller, owner);
  if relation = 'none' then
    return public.send_friend_request(caller, owner);
  end if;
  if relation = 'incoming' then
    perform public.accept_friendship(f.id) from public.friendships f
      where f.requester_id = owner and f.addressee_id = caller;
    relation := 'accepted';
  end if;
  return json_build_object('status', relation, 'name', public.display_name(owner));
end
$$;

-- The edge function's invitation by address, for the inviter it names. The
-- address arrives checked, trimmed and in lower case. "mail" tells the
-- function to send the invitation mail after the commit; it is not passed on.
create function public.invite_friend_by_email(p_inviter uuid, p_email text) returns json
language plpgsql volatile security definer set search_path = '' as $$
declare
  invitee uuid;
  relation text;
  allowed integer := public.social_limit('open_friend_requests', 20);
  mailed_at timestamptz;
  contacted boolean;
  mail boolean;
begin
  select u.id into invitee from auth.users u where lower(btrim(u.email)) = p_email;
  if invitee is not null then
    perform public.lock_pair(p_inviter, invitee);
    relation := public.relation_to(p_inviter, invitee);
    -- Someone who blocked the inviter is neither asked nor revealed.
    if relation = 'hidden' then
      return json_build_object('status', 'sent');
    end if;
    if relation = 'none' then
      return public.send_friend_request(p_inviter, invitee);
    end if;
    return json_build_object('status', relation, 'name', public.display_name(invitee));
  end if;
  if exists (select from public.email_blocks e where e.blocker_id = p_inviter and e.email = p_email) then
    return json_build_object('status', 'blocked');
  end if;
  if exists (select from public.friend_invitations i where i.inviter_id = p_inviter and i.email = p_email) then
    return json_build_object('status', 'already_invited_email');
  end if;
  if public.open_request_count(p_inviter) >= allowed then
    return json_build_object('status', 'limit', 'limit', allowed);
  end if;
  insert into public.friend_invitations (inviter_id, email) values (p_inviter, p_email);
  select m.last_sent_at into mailed_at from public.invitation_mails m where m.email = p_email for update;
  contacted := mailed_at is not null;
  mail := mailed_at is null
       or mailed_at < now() - make_interval(days => public.social_limit('invitation_mail_days', 7));
  if mail then
    insert into public.invitation_mails (email) values (p_email)
      on conflict (email) do update set last_sent_at = now();
  end if;
  return json_build_object('status', 'no_account', 'email_sent', mail, 'already_contacted', contacted,
                           'mail', mail, 'inviter_name', public.display_name(p_inviter));
end
$$;
revoke execute on function public.invite_friend_by_email(uuid, text) from public, anon, authenticated;

create function public.respond_friend_request(p_friendship uuid, p_accept boolean) returns void
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  relation public.friendships;
begin
  select * into relation from public.friendships f
   where f.id = p_friendship and f.addressee_id = caller for update;
  if not found then
    raise exception 'No such friend request for you' using errcode = '42501';
  end if;
  if relation.status = 'accepted' then
    -- A second acceptance (another device, a widget) changes nothing.
    if p_accept then
      return;
    end if;
    raise exception 'That request was already accepted' using errcode = '42501';
  end if;
  if p_accept then
    perform public.accept_friendship(relation.id);
  else
    delete from public.friendships where id = relation.id;
  end if;
end
$$;

-- Withdraws the caller's own waiting request or e-mail invitation.
create function public.cancel_friend_request(p_ref uuid) returns void
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
begin
  delete from public.friendships f where f.id = p_ref and f.requester_id = caller and f.status = 'pending';
  if found then
    return;
  end if;
  delete from public.friend_invitations i where i.id = p_ref and i.inviter_id = caller;
  if not found then
    raise exception 'No such request of yours' using errcode = '42501';
  end if;
end
$$;

-- Ends a friendship, named by the friend's account or by the friendship itself.
create function public.remove_friend(p_friend uuid) returns void
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
begin
  delete from public.friendships f
   where f.status = 'accepted' and caller in (f.requester_id, f.addressee_id)
     and (f.id = p_friend or p_friend in (f.requester_id, f.addressee_id)) and p_friend <> caller;
  if not found then
    raise exception 'No such friend of yours' using errcode = '42501';
  end if;
end
$$;

create function public.my_friend_code() returns text
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  current_code text;
begin
  select c.code into current_code from public.friend_codes c where c.user_id = caller;
  if found then
    return current_code;
  end if;
  return public.regenerate_friend_code();
end
$$;

-- A new code; the old one stops working at once, friendships stay.
create function public.regenerate_friend_code() returns text
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  fresh text;
begin
  loop
    fresh := public.new_friend_code();
    begin
      insert into public.friend_codes (user_id, code) values (caller, fresh)
        on conflict (user_id) do update set code = excluded.code, created_at = now();
      return fresh;
    exception when unique_violation then
      -- Another user holds that code: draw again.
    end;
  end loop;
end
$$;

revoke execute on function public.peek_friend_code(text), public.request_friend_by_code(text),
  public.respond_friend_request(uuid, boolean), public.cancel_friend_request(uuid), public.remove_friend(uuid),
  public.my_friend_code(), public.regenerate_friend_code() from public, anon;
grant execute on function public.peek_friend_code(text), public.request_friend_by_code(text),
  public.respond_friend_request(uuid, boolean), public.cancel_friend_request(uuid), public.remove_friend(uuid),
  public.my_friend_code(), public.regenerate_friend_code() to authenticated;
